// The byte layout of a four-track module file: a 20-byte title, 31 sample
// records of 32 bytes, the song length, restart position and 128-entry order
// list, then the patterns (64 rows x 4 tracks x 4 bytes) from byte 1148 and
// the samples' signed 8-bit data after them. 16-bit fields are big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace module_layout {
inline constexpr size_t kSampleRecords = 20;
inline constexpr size_t kSampleRecordBytes = 32;
inline constexpr int kSampleCount = 31;
inline constexpr size_t kSongLength = 1012;
inline constexpr size_t kRestartPosition = 1013;
inline constexpr size_t kOrders = 1014;
inline constexpr int kMaxOrders = 128;
inline constexpr size_t kPatterns = 1148;
inline constexpr size_t kPatternBytes = 1024;
inline constexpr int kTracks = 4;
inline constexpr int kRows = 64;
}  // namespace module_layout

inline uint16_t BigEndian16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// The fields of sample record s (1..31).
struct ModuleSampleRecord {
  uint32_t words;  // length in 16-bit words
  uint8_t finetune;
  uint8_t volume;
  uint32_t loopStartWords;
  uint32_t loopLengthWords;  // 0 or 1: no loop
};
ModuleSampleRecord SampleRecordOf(const uint8_t* module, int sample);

// The number of order positions played: the stored length, clamped to 1..128.
uint32_t ModuleSongLength(const uint8_t* module);
// The highest pattern number among the played orders + 1.
uint32_t ModulePatternCount(const uint8_t* module);
// True when `size` bytes hold the header, every played pattern and every
// sample's data.
bool ModuleFitsIn(const uint8_t* module, size_t size);
