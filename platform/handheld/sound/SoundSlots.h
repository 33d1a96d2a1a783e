// The handheld runtime's sound objects: the one mixer and the sound slots
// the sound commands load and play. At exit the mixer is closed before any
// slot is freed, so the mixing thread never reads freed sample data.
#pragma once

#include "compat/wince/Windows.h"
#include "runtime/BuildSettings.h"
#include "platform/handheld/sound/SampleSound.h"
#include "platform/handheld/sound/WaveMixer.h"

extern WaveMixer gMixer;
extern SampleSound gSoundSlots[kSoundSlotCount];

// Reads a WAV file into slot `slot` (0..255; others do nothing and answer 0).
// Effect channels still playing the slot's old data are stopped before it is
// replaced; a failed read (or no path) leaves the slot empty, so it plays
// nothing rather than its old sound.
int LoadSoundSlot(int32_t slot, LPCWSTR path);
