/*
 * Holds an effect sample's data, freeing it on destruction and on replacement only when the record
 * owns it.
 */
#include "platform/handheld/sound/SampleSound.h"

#include <algorithm>

SampleSound::~SampleSound() { Free(); }

void SampleSound::Free() {
  if (owner_) delete[] data_;
  data_ = nullptr;
  owner_ = 0;
}

int SampleSound::ReadWaveFile(LPCWSTR path) {
  WaveSamples samples;
  if (!ReadWave(path, samples)) return 0;
  Replace(std::move(samples));
  return 1;
}

// The old data is freed before the new data is taken, so channels still reading it must stop
// first, as LoadSoundSlot does.
void SampleSound::Replace(WaveSamples&& samples) {
  Free();
  data_ = samples.data.release();
  owner_ = 1;
  rate_ = samples.rate;
  length_ = samples.length;
}

void SampleSound::SetVolume(uint32_t volume) { volume_ = std::min<uint32_t>(volume, 64); }
