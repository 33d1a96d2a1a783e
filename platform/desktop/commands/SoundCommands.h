// The sound, music and movie commands on the desktop, over SDL_mixer:
// - a play identifier is slot x 256 + mixing channel, negative when nothing
//   played, and SoundPlaying answers for the channel whatever sound has
//   taken it since;
// - a slot above the last loads into the last; the count is not used;
//   without an audio device nothing loads, and no load is reported failed;
// - a sound plays centred (pan is not applied) at volume 0..1;
// - music is a file (not resolved as media) looped for ever;
// - movies are not played: a log entry, result 0.
#pragma once

#include "runtime/commands/SoundCommands.h"
