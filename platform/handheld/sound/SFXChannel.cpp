/*
 * Starts an effect channel from a copy of a sample's fields and derives its 8.8 step from the
 * sample's rate and the output rate.
 */
#include "platform/handheld/sound/SFXChannel.h"

#include <algorithm>

#include "platform/handheld/sound/SampleSound.h"

void SFXChannel::StartSample(const SampleSound& sample, uint32_t master, uint32_t outputRate) {
  data_ = sample.Data();
  step_ = StepFor(sample.Rate(), outputRate);
  position_ = 0;
  // The length in 24.8, held to UINT32_MAX for samples of 2^24 bytes or more.
  length_ = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{sample.Length()} << 8, UINT32_MAX));
  master_ = master;
  loop_ = sample.Loop();
  SetVolume(sample.Volume());
  Start();
}

// 11025 Hz played at 22050 Hz gives (11025 << 16) / (22050 << 8) = 128, half an input sample per
// output sample.
uint32_t SFXChannel::StepFor(uint32_t sampleRate, uint32_t outputRate) {
  // In 64 bits: rates of 65536 Hz and more would wrap in 32.
  return static_cast<uint32_t>((uint64_t{sampleRate} << 16) / (uint64_t{outputRate} << 8));
}
