// The language's sound, music and movie commands over SDL_mixer. A play
// identifier is slot x 256 + mixing channel, negative when nothing played.
#pragma once

#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

// Loads a WAV (resolved as media) into a slot; slots above the last use the
// last. The count is not used on the desktop.
void LoadSoundFile(StringValue name, Number slot, Number count);
// Plays a slot once, centred (pan is not applied), at volume 0..1; returns
// the play identifier.
Number PlaySoundSlot(Number slot, Number pan, Number volume);
// 1 while the channel of a play identifier is playing (whatever sound has
// taken it since).
Number SoundPlaying(Number identifier);
void StopAllSounds();
// Replaces the music with a file (not resolved as media) looped for ever.
void PlayMusicCommand(const StringValue& name);
// Movies are not played on the desktop: a log entry, result 0.
Number PlayMovieCommand(const StringValue& name);
Number LoopMovieCommand(const StringValue& name);
