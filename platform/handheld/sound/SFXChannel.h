// An effect channel: plays one SampleSound's 8-bit unsigned mono data,
// resampled to the output rate by an 8.8 step, centred.
#pragma once

#include <cstdint>

#include "platform/handheld/sound/Channel.h"

class SampleSound;

class SFXChannel : public Channel {
 public:
  // Takes the sample's data, rate, length, volume and loop flag; later
  // changes to the record do not reach the channel.
  void StartSample(const SampleSound& sample, uint32_t master, uint32_t outputRate);
  // The 8.8 step of a sample's rate at the output rate; 0 for a sample too
  // slow ever to advance, which must not start.
  static uint32_t StepFor(uint32_t sampleRate, uint32_t outputRate);
  const uint8_t* Data() const { return data_; }
  uint32_t Step() const { return step_; }

  // The next value of a playing channel: effective volume x (byte - 128), or
  // 0 when the channel has just reached its end and stopped.
  int32_t NextValue() {
    if (position_ >= length_) {
      if (loop_) position_ -= length_;
      if (!loop_ || position_ >= length_) {
        Stop();
        return 0;
      }
    }
    const int32_t value = static_cast<int32_t>(effective_) * (data_[position_ >> 8] - 128);
    // Saturates instead of wrapping, so a huge step ends the sound.
    const uint64_t next = uint64_t{position_} + step_;
    position_ = next > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(next);
    return value;
  }

 private:
  const uint8_t* data_ = nullptr;
  uint32_t step_ = 0;      // 8.8: input samples per output sample
  uint32_t position_ = 0;  // 24.8, in input samples
  uint32_t length_ = 0;    // 24.8
};
