// Reading BMP images (uncompressed, 8-bit palette, 24-bit or 32-bit) from
// files. The file is outside input: the headers are read and checked first,
// every size, offset and index is checked against the file's size before it
// is used, and only the bytes the headers announce are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "runtime/screen2d/PackedColour.h"

// Neither side of an accepted image may exceed this.
inline constexpr int32_t kMaxBmpSide = 16384;

// A validated BMP and the bytes read for it. Rows are stored bottom-up, or
// top down when the stored height is negative.
struct BmpImage {
  int32_t width = 0;
  int32_t height = 0;  // made positive
  bool topDown = false;
  int32_t bitCount = 0;
  uint32_t rowBytes = 0;  // padded to a multiple of 4
  uint32_t pixelOffset = 0;  // where the rows start in the file
  std::vector<uint8_t> palette;  // blue, green, red, reserved per entry
  std::vector<uint8_t> pixels;   // rowBytes x height

  uint32_t PaletteEntries() const { return static_cast<uint32_t>(palette.size() / 4); }
};

// Reads the file header, the information header and the palette from the
// start of `file` and checks them against the file's size; the pixel rows
// are not read. False for anything that is no BMP, is compressed (32-bit
// bit fields with the usual masks read as uncompressed), has a non-positive
// or oversized side, a depth other than 8, 24 or 32, or announces more
// pixel data than the file holds.
bool ReadBmpHeader(FILE* file, BmpImage& image);

// ReadBmpHeader, then exactly the pixel rows it announced.
bool ReadBmp(FILE* file, BmpImage& image);

// Red | green << 8 | blue << 16 of the pixel in line `row` counted from the
// bottom (0 = the bottom line, whichever way the rows are stored) and
// `column`. Palette indices beyond the stored palette give
// black.
PackedColour BmpPixel(const BmpImage& image, int32_t row, int32_t column);

// Texels of a texture: 4 bytes red, green, blue, alpha; row 0 is the bottom
// line of the picture.
struct TexelImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> texels;

  uint8_t* At(int32_t column, int32_t row) { return &texels[(static_cast<size_t>(row) * width + column) * 4]; }
  const uint8_t* At(int32_t column, int32_t row) const {
    return &texels[(static_cast<size_t>(row) * width + column) * 4];
  }
};

struct BmpRegion {
  int32_t x = 0;  // from the top-left pixel
  int32_t y = 0;
  int32_t width = 0;  // 0 or less: the whole image
  int32_t height = 0;
};

struct BmpKey {
  PackedColour colour = kKeyColour;
  bool enabled = true;
};

// Smallest power of two that is at least 2 and not below `size`.
int32_t TextureSideFor(int32_t size);

// Turns a region of the image into a zero-filled texture of power-of-two
// sides (each region side clamped to `maxTextureSide` first). Key-coloured
// pixels become transparent; with a non-zero key colour, transparent texels
// then take the average colour of their opaque inner neighbours, so that
// filtering does not bleed the key colour into the visible edge.
void DecodeBmpRegion(const BmpImage& image, BmpRegion region, BmpKey key,
                     int32_t maxTextureSide, TexelImage& out);

struct BmpSize {
  int32_t width = 0;
  int32_t height = 0;
};

// The image size of a BMP file opened with the plain open, from its header
// alone; 0 x 0 when it does not open or ReadBmpHeader refuses it.
BmpSize ProbeBmpSize(const char* path);
