// An effect sample: 8-bit unsigned mono data (128 = silence) at its own
// rate, read from a WAV file, with the volume and loop flag the mixer takes
// when it starts the sample.
#pragma once

#include <cstdint>

#include "compat/wince/Windows.h"
#include "platform/handheld/sound/WaveReader.h"

class SampleSound {
 public:
  SampleSound() = default;
  ~SampleSound();
  SampleSound(const SampleSound&) = delete;
  SampleSound& operator=(const SampleSound&) = delete;

  // 1 on success, 0 on failure; a failed read leaves the record as it was.
  // A sample that is playing must not be read into (see LoadSoundSlot).
  int ReadWaveFile(LPCWSTR path);
  // Takes decoded samples, freeing the data the record owned; the volume and
  // loop flag stay as they were.
  void Replace(WaveSamples&& samples);

  void SetVolume(uint32_t volume);
  uint32_t Volume() const { return volume_; }
  void SetLoop(uint8_t loop) { loop_ = loop; }
  uint8_t Loop() const { return loop_; }

  const uint8_t* Data() const { return data_; }
  uint32_t Rate() const { return rate_; }
  uint32_t Length() const { return length_; }

 private:
  void Free();

  uint8_t* data_ = nullptr;
  uint32_t rate_ = 0;
  uint32_t length_ = 0;
  uint32_t volume_ = 64;
  uint8_t loop_ = 0;
  uint8_t owner_ = 0;  // data_ was allocated by the reader
};
