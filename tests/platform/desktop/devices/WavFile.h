// WAV files written byte by byte: a well-formed clip of a quiet square wave,
// and files of any header with a short run of samples.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

inline void WriteLittle(FILE* file, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) fputc(static_cast<int>((value >> (8 * i)) & 0xFF), file);
}

inline bool WriteWavFile(const std::string& path, uint32_t frames) {
  FILE* file = fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const uint32_t dataBytes = frames * 4;
  fputs("RIFF", file);
  WriteLittle(file, 36 + dataBytes, 4);
  fputs("WAVEfmt ", file);
  WriteLittle(file, 16, 4);      // format chunk size
  WriteLittle(file, 1, 2);       // PCM
  WriteLittle(file, 2, 2);       // channels
  WriteLittle(file, 44100, 4);   // frames per second
  WriteLittle(file, 176400, 4);  // bytes per second
  WriteLittle(file, 4, 2);       // bytes per frame
  WriteLittle(file, 16, 2);      // bits per sample
  fputs("data", file);
  WriteLittle(file, dataBytes, 4);
  for (uint32_t i = 0; i < frames; ++i) {
    const uint32_t sample = (i / 50) % 2 == 0 ? 0x0400 : 0xFC00;
    WriteLittle(file, sample, 2);
    WriteLittle(file, sample, 2);
  }
  return fclose(file) == 0;
}

struct WavShape {
  uint16_t tag;
  uint16_t channels;
  uint32_t rate;
  uint16_t bits;
};

// "RIFF" "WAVE", a 16-byte "fmt " chunk of that shape and 4000 data bytes,
// after a "LIST" chunk of `listClaim` bytes when that is not 0; the "data"
// chunk claims `dataClaim` bytes (0: the 4000 it holds). The file holds only
// what is written, whatever the chunks claim.
inline bool WriteWavShapeFile(const std::string& path, const WavShape& shape, uint32_t dataClaim = 0,
                              uint32_t listClaim = 0) {
  FILE* file = fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  constexpr uint32_t kDataBytes = 4000;
  const uint32_t frameBytes = shape.channels * ((shape.bits + 7) / 8);
  fputs("RIFF", file);
  WriteLittle(file, 36 + kDataBytes + (listClaim != 0 ? 12 : 0), 4);
  fputs("WAVE", file);
  if (listClaim != 0) {
    fputs("LIST", file);
    WriteLittle(file, listClaim, 4);
    fputs("INFO", file);
  }
  fputs("fmt ", file);
  WriteLittle(file, 16, 4);
  WriteLittle(file, shape.tag, 2);
  WriteLittle(file, shape.channels, 2);
  WriteLittle(file, shape.rate, 4);
  WriteLittle(file, shape.rate * frameBytes, 4);
  WriteLittle(file, frameBytes, 2);
  WriteLittle(file, shape.bits, 2);
  fputs("data", file);
  WriteLittle(file, dataClaim != 0 ? dataClaim : kDataBytes, 4);
  for (uint32_t i = 0; i < kDataBytes; ++i) fputc(static_cast<int>(i * 7 & 0xFF), file);
  return fclose(file) == 0;
}
