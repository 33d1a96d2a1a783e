#include "platform/desktop/devices/WavHeaderCheck.h"

#include <algorithm>
#include <cstring>

#include "platform/desktop/devices/SoundDevice.h"
#include "runtime/files/RiffChunkPad.h"
#include "runtime/files/SoundFileLimits.h"

namespace {

constexpr uint16_t kPcmTag = 1;
constexpr size_t kFormatBytes = 16;
// An AIFF "COMM" chunk: channels, frames, bits and an 80-bit rate.
constexpr size_t kCommBytes = 18;
// An AIFF "SSND" chunk starts with the offset of its samples and a block size.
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
  ChunkSizeOrder order;
};
constexpr Container kWave{"fmt ", "data", Le32, ChunkSizeOrder::kLittleEndian};
constexpr Container kAiff{"COMM", "SSND", Be32, ChunkSizeOrder::kBigEndian};

// `pad` := 1 when a pad byte follows the chunk of `size` bytes that starts
// at `start`, by the rule both programs' readers keep; the position is back
// at `start`.
SoundFault PadAfter(SDL_RWops* file, int start, uint32_t size, int end, const Container& container, uint32_t& pad) {
  pad = 0;
  if (size % 2 == 0) return SoundFault::kNone;
  const int chunkEnd = start + static_cast<int>(size);
  const uint64_t left = static_cast<uint64_t>(end - chunkEnd);
  uint8_t next[kPadLookaheadBytes];
  const size_t count = std::min<uint64_t>(left, sizeof next);
  if (SDL_RWseek(file, chunkEnd, RW_SEEK_SET) != chunkEnd || !ReadExactly(file, next, count) ||
      SDL_RWseek(file, start, RW_SEEK_SET) != start)
    return SoundFault::kEndsEarly;
  pad = PadByteFollows(next, left, container.order) ? 1 : 0;
  return SoundFault::kNone;
}

SoundFault ReadFormatChunk(SDL_RWops* file, uint32_t size, WavFormat& format) {
  uint8_t bytes[std::max(kCommBytes, kFormatBytes)];
  const size_t fields = format.aiff ? kCommBytes : kFormatBytes;
  if (size < fields) return SoundFault::kShortFormat;
  if (!ReadExactly(file, bytes, fields)) return SoundFault::kEndsEarly;
  if (format.aiff) {
    format.tag = kPcmTag;
    format.channels = Be16(bytes);
    format.declaredFrames = Be32(bytes + 2);
    format.bits = Be16(bytes + 6);
    format.rate = ExtendedRate(bytes + 8);
  } else {
    format.tag = Le16(bytes);
    format.channels = Le16(bytes + 2);
    format.rate = Le32(bytes + 4);
    format.bits = Le16(bytes + 14);
  }
  return SDL_RWseek(file, static_cast<int>(size - fields), RW_SEEK_CUR) >= 0 ? SoundFault::kNone
                                                                             : SoundFault::kEndsEarly;
}

// The sample bytes of a data chunk of `size` bytes; an AIFF's start after
// its offset, which is read here (none when the chunk is shorter than that).
SoundFault ReadSampleBytes(SDL_RWops* file, uint32_t size, WavFormat& format) {
  if (!format.aiff) {
    format.dataBytes = size;
    return SoundFault::kNone;
  }
  uint8_t header[kSoundDataHeader];
  format.dataBytes = 0;
  if (size < kSoundDataHeader) return SoundFault::kNone;
  if (!ReadExactly(file, header, sizeof header)) return SoundFault::kEndsEarly;
  const uint32_t offset = Be32(header);
  const uint32_t after = size - kSoundDataHeader;
  format.dataBytes = offset < after ? after - offset : 0;
  return SoundFault::kNone;
}

bool PlayableShape(const WavFormat& format) {
  const bool channelsKnown = format.channels == 1 || format.channels == 2 || format.channels == 4 ||
                             format.channels == 6;
  return channelsKnown && (format.bits == 8 || format.bits == 16) && format.rate >= kLowestSoundRate &&
         format.rate <= kHighestSoundRate;
}

// The bytes the library's loader makes of the data: each frame becomes
// 16-bit stereo at the device's rate.
uint64_t ConvertedBytes(const WavFormat& format) {
  return uint64_t{format.Frames()} * SoundDevice::kFrequency / format.rate * 2 * SoundDevice::kChannelsOut;
}

// Reads the header, checks its format, then `accept`'s own faults; the
// position is back where it was.
template <class Accept>
SoundFault CheckHeader(SDL_RWops* file, WavFormat& format, WavGaps* gaps, Accept accept) {
  const int start = SDL_RWtell(file);
  if (start < 0) return SoundFault::kEndsEarly;
  SoundFault fault = ReadWavFormat(file, format, gaps);
  if (fault == SoundFault::kNone && format.tag != kPcmTag) fault = SoundFault::kCompressed;
  if (fault == SoundFault::kNone && !PlayableShape(format)) fault = SoundFault::kUnplayableShape;
  if (fault == SoundFault::kNone) fault = accept(format);
  if (SDL_RWseek(file, start, RW_SEEK_SET) != start && fault == SoundFault::kNone) fault = SoundFault::kEndsEarly;
  return fault;
}

}  // namespace

uint32_t WavFormat::Frames() const {
  const uint32_t frameBytes = channels * (bits / 8u);
  return frameBytes == 0 ? 0 : dataBytes / frameBytes;
}

uint32_t WavFormat::MusicFrames() const { return aiff ? std::min(Frames(), declaredFrames) : Frames(); }

SoundFault ReadWavFormat(SDL_RWops* file, WavFormat& format, WavGaps* gaps) {
  const int start = SDL_RWtell(file);
  const int end = SDL_RWseek(file, 0, RW_SEEK_END);
  if (start < 0 || end < start || SDL_RWseek(file, start, RW_SEEK_SET) != start) return SoundFault::kEndsEarly;
  uint8_t head[12];
  if (!ReadExactly(file, head, sizeof head)) return SoundFault::kNotWavOrAiff;
  if (memcmp(head, "RIFF", 4) == 0 && memcmp(head + 8, "WAVE", 4) == 0) {
    format.aiff = false;
  } else if (memcmp(head, "FORM", 4) == 0 && memcmp(head + 8, "AIFF", 4) == 0) {
    format.aiff = true;
  } else {
    return SoundFault::kNotWavOrAiff;
  }
  const Container& container = format.aiff ? kAiff : kWave;
  bool haveFormat = false;
  for (uint32_t chunk = 0; chunk <= kMaxWavChunksBeforeData; ++chunk) {
    uint8_t header[8];
    if (!ReadExactly(file, header, sizeof header)) return SoundFault::kEndsEarly;
    const uint32_t size = container.size(header + 4);
    // The library's loader allocates each chunk it passes at its stated size
    // before reading it: a chunk larger than what is left is refused here,
    // and so is one beyond the sound bound.
    const int here = SDL_RWtell(file);
    if (here < 0 || size > static_cast<uint32_t>(end - here)) return SoundFault::kChunkBeyondEnd;
    if (memcmp(header, container.dataId, 4) == 0) {
      if (!haveFormat) return SoundFault::kNoFormat;
      return ReadSampleBytes(file, size, format);
    }
    if (size > kMaxDecodedSoundBytes) return SoundFault::kChunkTooLarge;
    uint32_t pad = 0;
    if (const SoundFault fault = PadAfter(file, here, size, end, container, pad); fault != SoundFault::kNone)
      return fault;
    if (gaps != nullptr && size == 0) gaps->Add(here - WavGaps::kChunkHeaderBytes, WavGaps::kChunkHeaderBytes);
    if (gaps != nullptr && pad != 0) gaps->Add(here + size, pad);
    const bool isFormat = memcmp(header, container.formatId, 4) == 0;
    const bool knownBeforeFormat = format.aiff || memcmp(header, "LIST", 4) == 0 || memcmp(header, "fact", 4) == 0;
    SoundFault misread = SoundFault::kNone;
    if (pad != 0) {
      misread = SoundFault::kOddChunk;
    } else if (isFormat && haveFormat) {
      misread = SoundFault::kSecondFormat;
    } else if (!isFormat && !haveFormat && !knownBeforeFormat) {
      misread = SoundFault::kChunkBeforeFormat;
    }
    if (misread != SoundFault::kNone && format.musicMisread == SoundFault::kNone) {
      format.musicMisread = misread;
      memcpy(format.misreadChunk, header, 4);
    }
    if (isFormat && !haveFormat) {
      if (const SoundFault fault = ReadFormatChunk(file, size, format); fault != SoundFault::kNone) return fault;
      haveFormat = true;
    } else if (SDL_RWseek(file, static_cast<int>(size), RW_SEEK_CUR) < 0) {
      return SoundFault::kEndsEarly;
    }
    if (pad != 0 && SDL_RWseek(file, static_cast<int>(pad), RW_SEEK_CUR) < 0) return SoundFault::kEndsEarly;
  }
  return SoundFault::kTooManyChunks;
}

SoundFault CheckEffectHeader(SDL_RWops* file, WavGaps& gaps) {
  WavFormat format;
  gaps.count = 0;
  return CheckHeader(file, format, &gaps, [](const WavFormat& f) {
    if (f.aiff) return SoundFault::kNotAnEffect;
    // The loader reads the samples whole before it converts them: both
    // sizes count.
    if (f.dataBytes > kMaxDecodedSoundBytes || ConvertedBytes(f) > kMaxDecodedSoundBytes)
      return SoundFault::kTooLarge;
    return SoundFault::kNone;
  });
}

bool WavHeaderPlayable(SDL_RWops* file) {
  WavGaps gaps;
  return CheckEffectHeader(file, gaps) == SoundFault::kNone;
}

SoundFault CheckMusicHeader(SDL_RWops* file, WavFormat& format) {
  const SoundFault fault = CheckHeader(file, format, nullptr, [](const WavFormat& f) {
    return f.MusicFrames() < kFewestMusicFrames ? SoundFault::kTooShort : SoundFault::kNone;
  });
  // A chunk the music player misreads comes before any later fault, which
  // may only be what follows it read out of step (as after an odd size).
  return format.musicMisread != SoundFault::kNone ? format.musicMisread : fault;
}

const char* SoundFaultText(SoundFault fault) {
  switch (fault) {
    case SoundFault::kNone: return "no fault";
    case SoundFault::kNotWavOrAiff: return "not a WAV file";
    case SoundFault::kEndsEarly: return "the file ends before its samples";
    case SoundFault::kChunkBeyondEnd: return "a chunk claims more bytes than the file holds";
    case SoundFault::kChunkTooLarge: return "a chunk before the samples is too large";
    case SoundFault::kTooManyChunks: return "too many chunks before the samples";
    case SoundFault::kNoFormat: return "no format chunk before the samples";
    case SoundFault::kShortFormat: return "the format chunk is too short";
    case SoundFault::kCompressed: return "compressed samples; only plain PCM plays";
    case SoundFault::kUnplayableShape: return "bits, channels or rate that do not play";
    case SoundFault::kTooLarge: return "too many samples";
    case SoundFault::kNotAnEffect: return "an AIFF file; effects are WAV files";
    case SoundFault::kTooShort: return "too few samples";
    case SoundFault::kOddChunk: return "a chunk of odd size before the samples";
    case SoundFault::kSecondFormat: return "a second format chunk";
    case SoundFault::kChunkBeforeFormat: return "a chunk other than LIST or fact before the format";
  }
  return "unreadable";
}
