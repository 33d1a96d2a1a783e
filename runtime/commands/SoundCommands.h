// The language's sound, music and movie commands: the same commands on
// every platform, each implemented by its platform's command layer.
#pragma once

#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

// Loads a WAV (resolved as media) into a sound slot; a failed load is
// reported (error 3 and a line in the error log).
void LoadSoundFile(StringValue name, Number slot, Number count);
// Plays a slot once; answers the identifier SoundPlaying asks about.
Number PlaySoundSlot(Number slot, Number pan, Number volume);
// 1 while the channel a play identifier names is playing.
Number SoundPlaying(Number identifier);
void StopAllSounds();
void PlayMusicCommand(const StringValue& name);
// Stops the music and frees it.
void FreeMusic();
Number PlayMovieCommand(const StringValue& name);
Number LoopMovieCommand(const StringValue& name);
