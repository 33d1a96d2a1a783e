// The language's sound, music and movie commands on the handheld, over the
// wave mixer's effect channels and the 256 sound slots. Sound numbers are
// clamped into 0..255. There is no music or movie playback.
#pragma once

#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

// Reads a WAV (resolved as media) into sound slot n; the count is not used.
void LoadSoundFile(StringValue name, Number slot, Number count);
// Plays sound slot n once; pan and volume are not used. Answers the effect
// channel 2..9, or 65535 when nothing started.
Number PlaySoundSlot(Number slot, Number pan, Number volume);
// 1 while the channel a play identifier names is playing.
Number SoundPlaying(Number identifier);
void StopAllSounds();
void PlayMusicCommand(const StringValue& name);
void FreeMusic();
// No movies on the handheld: nothing happens; answers 0.
Number PlayMovieCommand(const StringValue& name);
Number LoopMovieCommand(const StringValue& name);
