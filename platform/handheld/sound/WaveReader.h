// Reads a WAV file into 8-bit unsigned mono samples. The RIFF header is not
// looked at: a "fmt " chunk must follow it at byte 12, later chunks are
// skipped up to the "data" chunk, and 8- or 16-bit frames of any channel
// count are averaged into one byte each. Only PCM samples are read: format
// 1, or the extensible format with the PCM sub-format.
#pragma once

#include <cstdint>
#include <memory>

#include "compat/wince/Windows.h"

// Samples are at most this many, so their 24.8 length fits 32 bits; the
// samples as read are at most the decoded-size bound too.
inline constexpr uint32_t kMaxWaveSamples = 1u << 24;
// The rate the handheld start-up opens the mixer at.
inline constexpr uint32_t kStartUpMixerRate = 22050;
// The lowest rate whose 8.8 step at that rate is not 0: a slower sample
// would never advance, and so play for ever and hold its channel.
inline constexpr uint32_t kLowestWaveRate = (kStartUpMixerRate + 255) / 256;

struct WaveSamples {
  std::unique_ptr<uint8_t[]> data;
  uint32_t rate = 0;
  uint32_t length = 0;
};

// False when the file cannot be opened or read, is not a WAV the mixer can
// play (companded or compressed samples among them), or has more chunks
// before its data than any real WAV; `out` is then untouched.
bool ReadWave(LPCWSTR path, WaveSamples& out);
