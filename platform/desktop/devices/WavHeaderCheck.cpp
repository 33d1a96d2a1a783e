#include "platform/desktop/devices/WavHeaderCheck.h"

#include <cstring>

#include "platform/desktop/devices/SoundDevice.h"
#include "runtime/files/SoundFileLimits.h"

namespace {

// Measured against the converter at the device's 44100 Hz: the worst shape
// (8-bit, 6 channels) overran it at 345 Hz and below and at 5644800 Hz; the
// music player's converter crashed at 100 Hz and below and at 5644800 Hz.
constexpr uint32_t kLowestRate = 1000;
constexpr uint32_t kHighestRate = 384000;
constexpr uint16_t kPcmTag = 1;
// The music player goes back to the start of the samples each time it runs
// out of them while it fills a buffer: a loop of a few samples costs a seek
// and a read per few samples played (a quarter of a core for one sample).
// From this many frames on, a loop costs no more than a long piece.
constexpr uint32_t kFewestMusicFrames = 256;
constexpr size_t kFormatBytes = 16;
// An AIFF "COMM" chunk: channels, frames, bits and an 80-bit rate.
constexpr size_t kCommBytes = 18;
// An AIFF "SSND" chunk starts with its offset and block size.
constexpr uint32_t kSoundDataHeader = 8;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t Be32(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// An 80-bit extended number that is a whole number of samples a second,
// written the one way it is normally written (top mantissa bit set); 0 for
// anything else, which no check passes.
uint32_t ExtendedRate(const uint8_t* p) {
  const uint32_t exponent = Be16(p);  // with the sign bit: negatives are refused too
  const uint64_t mantissa = uint64_t{Be32(p + 2)} << 32 | Be32(p + 6);
  constexpr uint32_t kBias = 16383;
  if (exponent < kBias || exponent > kBias + 31 || (mantissa >> 63) == 0) return 0;
  const uint32_t shift = 63 - (exponent - kBias);
  if ((mantissa & ((uint64_t{1} << shift) - 1)) != 0) return 0;
  return static_cast<uint32_t>(mantissa >> shift);
}

bool ReadExactly(SDL_RWops* file, void* buffer, size_t count) {
  return SDL_RWread(file, buffer, 1, static_cast<int>(count)) == static_cast<int>(count);
}

// The container's words, in its own byte order.
struct Container {
  const char* formatId;
  const char* dataId;
  uint32_t (*size)(const uint8_t*);
};
constexpr Container kWave{"fmt ", "data", Le32};
constexpr Container kAiff{"COMM", "SSND", Be32};

bool ReadFormatChunk(SDL_RWops* file, uint32_t size, bool aiff, WavFormat& format) {
  if (aiff) {
    uint8_t bytes[kCommBytes];
    if (size < kCommBytes || !ReadExactly(file, bytes, sizeof bytes)) return false;
    format.tag = kPcmTag;
    format.channels = Be16(bytes);
    format.bits = Be16(bytes + 6);
    format.rate = ExtendedRate(bytes + 8);
    return SDL_RWseek(file, static_cast<int>(size - kCommBytes), RW_SEEK_CUR) >= 0;
  }
  uint8_t bytes[kFormatBytes];
  if (size < kFormatBytes || !ReadExactly(file, bytes, sizeof bytes)) return false;
  format.tag = Le16(bytes);
  format.channels = Le16(bytes + 2);
  format.rate = Le32(bytes + 4);
  format.bits = Le16(bytes + 14);
  return SDL_RWseek(file, static_cast<int>(size - kFormatBytes), RW_SEEK_CUR) >= 0;
}

uint32_t Frames(const WavFormat& format) { return format.dataBytes / (format.channels * (format.bits / 8u)); }

// The bytes the library's loader makes of the data: each frame becomes
// 16-bit stereo at the device's rate.
uint64_t ConvertedBytes(const WavFormat& format) {
  return uint64_t{Frames(format)} * SoundDevice::kFrequency / format.rate * 2 * SoundDevice::kChannelsOut;
}

template <class Accept>
bool HeaderPasses(SDL_RWops* file, Accept accept) {
  const int start = SDL_RWtell(file);
  WavFormat format;
  const bool playable = start >= 0 && ReadWavFormat(file, format) && WavFormatPlayable(format) && accept(format);
  return SDL_RWseek(file, start, RW_SEEK_SET) == start && playable;
}

}  // namespace

bool ReadWavFormat(SDL_RWops* file, WavFormat& format) {
  const int start = SDL_RWtell(file);
  const int end = SDL_RWseek(file, 0, RW_SEEK_END);
  if (start < 0 || end < start || SDL_RWseek(file, start, RW_SEEK_SET) != start) return false;
  uint8_t head[12];
  if (!ReadExactly(file, head, sizeof head)) return false;
  if (memcmp(head, "RIFF", 4) == 0 && memcmp(head + 8, "WAVE", 4) == 0) {
    format.aiff = false;
  } else if (memcmp(head, "FORM", 4) == 0 && memcmp(head + 8, "AIFF", 4) == 0) {
    format.aiff = true;
  } else {
    return false;
  }
  const Container& container = format.aiff ? kAiff : kWave;
  bool haveFormat = false;
  for (uint32_t chunk = 0; chunk <= kMaxWavChunksBeforeData; ++chunk) {
    uint8_t header[8];
    if (!ReadExactly(file, header, sizeof header)) return false;
    const uint32_t size = container.size(header + 4);
    // The library's loader allocates each chunk it passes at its stated size
    // before reading it: a chunk larger than what is left is refused here.
    const int here = SDL_RWtell(file);
    if (here < 0 || size > static_cast<uint32_t>(end - here)) return false;
    if (memcmp(header, container.dataId, 4) == 0) {
      if (format.aiff && size < kSoundDataHeader) return false;
      format.dataBytes = format.aiff ? size - kSoundDataHeader : size;
      return haveFormat;
    }
    const bool isFormat = memcmp(header, container.formatId, 4) == 0;
    const bool knownBeforeFormat = format.aiff || memcmp(header, "LIST", 4) == 0 || memcmp(header, "fact", 4) == 0;
    if (size % 2 != 0 || (isFormat && haveFormat) || (!isFormat && !haveFormat && !knownBeforeFormat))
      format.musicMisreads = true;
    if (isFormat && !haveFormat) {
      if (!ReadFormatChunk(file, size, format.aiff, format)) return false;
      haveFormat = true;
    } else if (SDL_RWseek(file, static_cast<int>(size), RW_SEEK_CUR) < 0) {
      return false;
    }
  }
  return false;
}

bool WavFormatPlayable(const WavFormat& format) {
  const bool channelsKnown = format.channels == 1 || format.channels == 2 || format.channels == 4 ||
                             format.channels == 6;
  return format.tag == kPcmTag && channelsKnown && (format.bits == 8 || format.bits == 16) &&
         format.rate >= kLowestRate && format.rate <= kHighestRate;
}

bool WavHeaderPlayable(SDL_RWops* file) {
  return HeaderPasses(file, [](const WavFormat& format) {
    return !format.aiff && ConvertedBytes(format) <= kMaxDecodedSoundBytes;
  });
}

bool MusicHeaderPlayable(SDL_RWops* file) {
  return HeaderPasses(file, [](const WavFormat& format) {
    return !format.musicMisreads && Frames(format) >= kFewestMusicFrames;
  });
}
