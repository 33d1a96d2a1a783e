// A PCM WAV file written byte by byte: 44100 Hz, 16-bit, stereo, a quiet
// square wave of the given length.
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
