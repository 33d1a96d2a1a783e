#include "platform/handheld/sound/SoundSlots.h"

#include "runtime/core/NumberConvert.h"

// Defined in this order in one file, so they are built mixer first and, at
// exit, the guard closes the mixer before the slots are destroyed.
WaveMixer gMixer;
SampleSound gSoundSlots[kSoundSlotCount];

namespace {

struct CloseMixerBeforeSlots {
  ~CloseMixerBeforeSlots() { gMixer.Close(); }
} closeMixerBeforeSlots;

}  // namespace

int LoadSoundSlot(int32_t slot, LPCWSTR path) {
  if (!InRange(slot, kSoundSlotCount)) return 0;
  WaveSamples samples;
  const bool read = path != nullptr && ReadWave(path, samples);
  SampleSound& sound = gSoundSlots[slot];
  gMixer.StopEffectsPlaying(sound.Data());
  sound.Replace(std::move(samples));
  return read ? 1 : 0;
}
