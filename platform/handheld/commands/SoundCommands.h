// The sound, music and movie commands on the handheld, over the wave
// mixer's effect channels and the 256 sound slots:
// - sound numbers are clamped into 0..255; the count is not used;
// - a play uses neither pan nor volume and answers the effect channel 2..9,
//   or 65535 when nothing started;
// - there is no music or movie playback: nothing happens, movies answer 0.
#pragma once

#include "runtime/commands/SoundCommands.h"
