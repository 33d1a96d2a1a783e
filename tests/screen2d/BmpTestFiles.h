// BMP files written byte by byte for the tests, independently of the code
// under test.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bmptest {

inline void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The 14-byte file header and the 40-byte information header of a BMP
// whose data of `dataSize` bytes starts at `dataOffset`.
inline void PutHeaders(std::vector<uint8_t>& out, int32_t width, int32_t height, int bitCount,
                       uint32_t compression, uint32_t dataOffset, uint32_t dataSize,
                       uint32_t paletteEntries) {
  out.push_back('B');
  out.push_back('M');
  PutLE(out, dataOffset + dataSize, 4);
  PutLE(out, 0, 4);
  PutLE(out, dataOffset, 4);
  PutLE(out, 40, 4);
  PutLE(out, static_cast<uint32_t>(width), 4);
  PutLE(out, static_cast<uint32_t>(height), 4);
  PutLE(out, 1, 2);
  PutLE(out, bitCount, 2);
  PutLE(out, compression, 4);
  PutLE(out, dataSize, 4);
  PutLE(out, 2835, 4);
  PutLE(out, 2835, 4);
  PutLE(out, paletteEntries, 4);
  PutLE(out, 0, 4);
}

inline void PutPalette(std::vector<uint8_t>& out, const std::vector<uint32_t>& palette) {
  for (uint32_t colour : palette) {
    out.push_back(static_cast<uint8_t>(colour >> 16));
    out.push_back(static_cast<uint8_t>(colour >> 8));
    out.push_back(static_cast<uint8_t>(colour));
    out.push_back(0);
  }
}

// A BMP of `width` x |height| pixels. `topDown` holds the picture's pixels
// line by line from the top: packed colours red | green << 8 | blue << 16,
// or palette indices for 8-bit files. The rows are stored bottom-up, or top
// down for a negative `height`, as the format has it. Palette entries are
// packed colours too.
inline std::vector<uint8_t> Bmp(int32_t width, int32_t height, int bitCount,
                                const std::vector<uint32_t>& topDown,
                                const std::vector<uint32_t>& palette = {}) {
  const int32_t lines = height < 0 ? -height : height;
  const uint32_t bytesPerPixel = bitCount / 8;
  const uint32_t rowBytes = (bytesPerPixel * width + 3) / 4 * 4;
  const uint32_t offset = 54 + 4 * static_cast<uint32_t>(palette.size());
  std::vector<uint8_t> out;
  PutHeaders(out, width, height, bitCount, 0, offset, rowBytes * lines,
             static_cast<uint32_t>(palette.size()));
  PutPalette(out, palette);
  for (int32_t stored = 0; stored < lines; ++stored) {
    const int32_t line = height < 0 ? stored : lines - 1 - stored;
    const size_t start = out.size();
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t value = topDown[static_cast<size_t>(line) * width + x];
      if (bitCount == 8) {
        out.push_back(static_cast<uint8_t>(value));
        continue;
      }
      out.push_back(static_cast<uint8_t>(value >> 16));
      out.push_back(static_cast<uint8_t>(value >> 8));
      out.push_back(static_cast<uint8_t>(value));
      if (bitCount == 32) out.push_back(0x55);
    }
    out.resize(start + rowBytes, 0);
  }
  return out;
}

// An 8-bit run-length encoded BMP (compression 1) with the given encoded
// data, as image converters write by default.
inline std::vector<uint8_t> Rle8Bmp(int32_t width, int32_t height,
                                    const std::vector<uint32_t>& palette,
                                    const std::vector<uint8_t>& encoded) {
  const uint32_t offset = 54 + 4 * static_cast<uint32_t>(palette.size());
  std::vector<uint8_t> out;
  PutHeaders(out, width, height, 8, 1, offset, static_cast<uint32_t>(encoded.size()),
             static_cast<uint32_t>(palette.size()));
  PutPalette(out, palette);
  out.insert(out.end(), encoded.begin(), encoded.end());
  return out;
}

inline bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return fclose(file) == 0 && ok;
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* file = fopen(path.c_str(), "rb");
  if (file == nullptr) return bytes;
  int c;
  while ((c = fgetc(file)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  fclose(file);
  return bytes;
}

// A file of this test process: the tests of one program run as parallel
// processes sharing TMPDIR.
inline std::string TempPath(const std::string& name) {
  const char* dir = getenv("TMPDIR");
  return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/" + std::to_string(getpid()) + "-" + name;
}

// Bytes this process has read through the system so far, and the sizes the
// tests of how much a reader reads use: a file far larger than a BMP's
// headers and rows, and a few stdio buffers.
inline uint64_t BytesReadSoFar() {
  FILE* io = fopen("/proc/self/io", "r");
  unsigned long long bytes = 0;
  if (io != nullptr) {
    if (fscanf(io, "rchar: %llu", &bytes) != 1) bytes = 0;
    fclose(io);
  }
  return bytes;
}
inline constexpr off_t kLargeFile = 8 << 20;
inline constexpr uint64_t kFewBuffers = 64 << 10;

}  // namespace bmptest
