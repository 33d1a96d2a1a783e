#include "platform/desktop/devices/WavHeaderCheck.h"

#include <cstring>

namespace {

// Measured against the converter at the device's 44100 Hz: the worst shape
// (8-bit, 6 channels) overran it at 345 Hz and below and at 5644800 Hz.
constexpr uint32_t kLowestRate = 1000;
constexpr uint32_t kHighestRate = 384000;
constexpr uint16_t kPcmTag = 1;
constexpr size_t kFormatBytes = 16;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

bool ReadExactly(SDL_RWops* file, void* buffer, size_t count) {
  return SDL_RWread(file, buffer, 1, static_cast<int>(count)) == static_cast<int>(count);
}

}  // namespace

bool ReadWavFormat(SDL_RWops* file, WavFormat& format) {
  const int start = SDL_RWtell(file);
  const int end = SDL_RWseek(file, 0, RW_SEEK_END);
  if (start < 0 || end < start || SDL_RWseek(file, start, RW_SEEK_SET) != start) return false;
  uint8_t riff[12];
  if (!ReadExactly(file, riff, sizeof riff) || memcmp(riff, "RIFF", 4) != 0 || memcmp(riff + 8, "WAVE", 4) != 0)
    return false;
  bool haveFormat = false;
  for (;;) {
    uint8_t header[8];
    if (!ReadExactly(file, header, sizeof header)) return false;
    const uint32_t size = Le32(header + 4);
    // The library's loader allocates each chunk it passes at its stated size
    // before reading it: a chunk larger than what is left is refused here.
    const int here = SDL_RWtell(file);
    if (here < 0 || size > static_cast<uint32_t>(end - here)) return false;
    if (memcmp(header, "data", 4) == 0) return haveFormat;
    if (memcmp(header, "fmt ", 4) == 0 && !haveFormat) {
      uint8_t bytes[kFormatBytes];
      if (size < kFormatBytes || !ReadExactly(file, bytes, sizeof bytes)) return false;
      format.tag = Le16(bytes);
      format.channels = Le16(bytes + 2);
      format.rate = Le32(bytes + 4);
      format.bits = Le16(bytes + 14);
      haveFormat = true;
      if (SDL_RWseek(file, static_cast<int>(size - kFormatBytes), RW_SEEK_CUR) < 0) return false;
    } else if (SDL_RWseek(file, static_cast<int>(size), RW_SEEK_CUR) < 0) {
      return false;
    }
  }
}

bool WavFormatPlayable(const WavFormat& format) {
  const bool channelsKnown = format.channels == 1 || format.channels == 2 || format.channels == 4 ||
                             format.channels == 6;
  return format.tag == kPcmTag && channelsKnown && (format.bits == 8 || format.bits == 16) &&
         format.rate >= kLowestRate && format.rate <= kHighestRate;
}

bool WavHeaderPlayable(SDL_RWops* file) {
  const int start = SDL_RWtell(file);
  WavFormat format;
  const bool playable = start >= 0 && ReadWavFormat(file, format) && WavFormatPlayable(format);
  return SDL_RWseek(file, start, RW_SEEK_SET) == start && playable;
}
