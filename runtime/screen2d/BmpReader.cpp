#include "runtime/screen2d/BmpReader.h"

#include <cstdlib>

namespace {

constexpr size_t kFileHeaderSize = 14;
// Bytes of the information header that the reader looks at: width, height
// and bit count end at block byte 16.
constexpr size_t kInfoFieldsSize = 16;
constexpr size_t kPaletteStart = kFileHeaderSize + 40;

uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

int32_t ReadI32(const uint8_t* p) { return static_cast<int32_t>(ReadU32(p)); }

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

bool ParseBmp(const uint8_t* data, size_t size, BmpLayout& layout) {
  layout = BmpLayout{};
  if (data == nullptr || size < kFileHeaderSize) return false;
  if (data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t pixelOffset = ReadU32(data + 10);
  if (pixelOffset < kFileHeaderSize + kInfoFieldsSize || pixelOffset > size) return false;
  const uint8_t* info = data + kFileHeaderSize;
  const int32_t width = ReadI32(info + 4);
  const int32_t storedHeight = ReadI32(info + 8);
  const int32_t bitCount = ReadU16(info + 14);
  if (width <= 0 || width > kMaxBmpSide) return false;
  if (storedHeight == 0 || storedHeight < -kMaxBmpSide || storedHeight > kMaxBmpSide) return false;
  if (bitCount != 8 && bitCount != 24 && bitCount != 32) return false;
  const int32_t height = storedHeight < 0 ? -storedHeight : storedHeight;
  const uint64_t rowBytes = (static_cast<uint64_t>(bitCount / 8) * width + 3) & ~uint64_t{3};
  if (rowBytes * height > size - pixelOffset) return false;

  layout.width = width;
  layout.height = height;
  layout.bitCount = bitCount;
  layout.rowBytes = static_cast<uint32_t>(rowBytes);
  layout.pixels = data + pixelOffset;
  if (bitCount == 8 && pixelOffset > kPaletteStart) {
    layout.palette = data + kPaletteStart;
    const uint32_t entries = (pixelOffset - kPaletteStart) / 4;
    layout.paletteEntries = entries < 256 ? entries : 256;
  }
  return true;
}

PackedColour BmpPixel(const BmpLayout& layout, int32_t row, int32_t column) {
  const uint8_t* rowStart = layout.pixels + static_cast<size_t>(row) * layout.rowBytes;
  if (layout.bitCount == 8) {
    const uint8_t index = rowStart[column];
    if (index >= layout.paletteEntries) return 0;
    const uint8_t* entry = layout.palette + index * 4;
    return PackColour(entry[2], entry[1], entry[0]);
  }
  const uint8_t* pixel = rowStart + static_cast<size_t>(column) * (layout.bitCount / 8);
  return PackColour(pixel[2], pixel[1], pixel[0]);
}

int32_t TextureSideFor(int32_t size) {
  int32_t side = 1;
  do {
    side *= 2;
  } while (side < size);
  return side;
}

namespace {

// Colour for a transparent texel from its opaque neighbours that lie inside
// the region but off its outermost rows and columns.
void FillFromInnerNeighbours(TexelImage& image, int32_t regionWidth, int32_t regionHeight) {
  for (int32_t row = 0; row < regionHeight; ++row) {
    for (int32_t column = 0; column < regionWidth; ++column) {
      uint8_t* texel = image.At(column, row);
      if (texel[3] != 0) continue;
      uint32_t sum[3] = {0, 0, 0};
      uint32_t count = 0;
      for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
          if (dx == 0 && dy == 0) continue;
          const int32_t nc = column + dx, nr = row + dy;
          if (nc < 1 || nc > regionWidth - 2 || nr < 1 || nr > regionHeight - 2) continue;
          const uint8_t* neighbour = image.At(nc, nr);
          if (neighbour[3] == 0) continue;
          for (int c = 0; c < 3; ++c) sum[c] += neighbour[c];
          ++count;
        }
      }
      if (count == 0) continue;
      for (int c = 0; c < 3; ++c) texel[c] = static_cast<uint8_t>(sum[c] / count);
    }
  }
}

}  // namespace

void DecodeBmpRegion(const BmpLayout& layout, BmpRegion region, BmpKey key,
                     int32_t maxTextureSide, TexelImage& out) {
  if (region.width <= 0 || region.height <= 0) {
    region.width = layout.width;
    region.height = layout.height;
  }
  if (maxTextureSide < 1) maxTextureSide = 1;
  if (region.width > maxTextureSide) region.width = maxTextureSide;
  if (region.height > maxTextureSide) region.height = maxTextureSide;
  out.width = TextureSideFor(region.width);
  out.height = TextureSideFor(region.height);
  out.texels.assign(static_cast<size_t>(out.width) * out.height * 4, 0);

  for (int32_t r = 0; r < region.height; ++r) {
    const int64_t line = static_cast<int64_t>(region.y) + r;
    if (line < 0 || line >= layout.height) continue;
    const int32_t storedRow = layout.height - 1 - static_cast<int32_t>(line);
    for (int32_t k = 0; k < region.width; ++k) {
      const int64_t column = static_cast<int64_t>(region.x) + k;
      if (column < 0 || column >= layout.width) continue;
      const PackedColour colour = BmpPixel(layout, storedRow, static_cast<int32_t>(column));
      uint8_t* texel = out.At(k, region.height - 1 - r);
      if (key.enabled && colour == key.colour) continue;  // stays 0, 0, 0, 0
      texel[0] = RedOf(colour);
      texel[1] = GreenOf(colour);
      texel[2] = BlueOf(colour);
      texel[3] = 255;
    }
  }
  if (key.colour != 0) FillFromInnerNeighbours(out, region.width, region.height);
}

bool ReadWholeFile(FILE* file, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (file == nullptr) return false;
  uint8_t chunk[65536];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  return ferror(file) == 0;
}

BmpSize ProbeBmpSize(const char* path) {
  if (path == nullptr) return {};
  FILE* file = fopen(path, "rb");
  if (file == nullptr) return {};
  std::vector<uint8_t> bytes;
  const bool read = ReadWholeFile(file, bytes);
  fclose(file);
  BmpLayout layout;
  if (!read || !ParseBmp(bytes.data(), bytes.size(), layout)) return {};
  return BmpSize{layout.width, layout.height};
}
