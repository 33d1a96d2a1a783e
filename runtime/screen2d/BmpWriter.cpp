/*
 * Builds a 24-bit BMP in memory and saves it. EncodeBmp24 writes the 54-byte file and information
 * headers with little-endian helpers, then copies each source row into its padded slot. WriteBmp24
 * hands the finished bytes to SaveWholeFile in one call.
 */
#include "runtime/screen2d/BmpWriter.h"

#include <cstring>

#include "runtime/files/WholeFileWrite.h"

namespace {

// A 14-byte file header plus a 40-byte information header; with no palette, the pixel rows start
// right here.
constexpr uint32_t kHeaderSize = 54;
constexpr uint32_t kPixelsPerMetre = 10000;

void PutU16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  PutU16(out, value & 0xffff);
  PutU16(out, value >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp24(const uint8_t* pixels, int32_t width, int32_t height,
                                 int32_t sourceRowLength, bool topDown) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  // Each row is 3 bytes per pixel, rounded up to a multiple of 4; for width 5, 15 + 3 = 18 masked
  // with ~3 gives 16.
  const uint32_t rowBytes = (3u * static_cast<uint32_t>(width) + 3u) & ~3u;
  const uint32_t dataSize = rowBytes * static_cast<uint32_t>(height);
  std::vector<uint8_t> out;
  out.reserve(kHeaderSize + dataSize);
  out.push_back('B');
  out.push_back('M');
  PutU32(out, dataSize + kHeaderSize);
  PutU16(out, 0);
  PutU16(out, 0);
  PutU32(out, kHeaderSize);
  PutU32(out, 40);
  PutU32(out, static_cast<uint32_t>(width));
  // A positive height marks the rows as stored bottom-up.
  PutU32(out, static_cast<uint32_t>(height));
  PutU16(out, 1);
  PutU16(out, 24);
  PutU32(out, 0);  // no compression
  PutU32(out, 0);  // image size, not needed uncompressed
  PutU32(out, kPixelsPerMetre);
  PutU32(out, kPixelsPerMetre);
  PutU32(out, 0);
  PutU32(out, 0);
  // Resizing zero-fills, so the row padding left by the copies below stays 0.
  out.resize(kHeaderSize + dataSize, 0);
  for (int32_t k = 0; k < height; ++k) {
    // With topDown, file row 0 (the bottom line) comes from the last source row.
    const int32_t sourceRow = topDown ? height - 1 - k : k;
    // sourceRowLength counts pixels, so the stride in bytes is three times it.
    const uint8_t* source = pixels + static_cast<size_t>(sourceRow) * sourceRowLength * 3;
    memcpy(out.data() + kHeaderSize + static_cast<size_t>(k) * rowBytes, source,
           static_cast<size_t>(width) * 3);
  }
  return out;
}

bool WriteBmp24(const char* path, const uint8_t* pixels, int32_t width, int32_t height,
                int32_t sourceRowLength, bool topDown) {
  if (path == nullptr) return false;
  const std::vector<uint8_t> bytes = EncodeBmp24(pixels, width, height, sourceRowLength, topDown);
  return SaveWholeFile(path, bytes.data(), bytes.size());
}
