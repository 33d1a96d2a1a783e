/*
 * Reads uncompressed 8-, 24- and 32-bit BMP files and turns regions of them into power-of-two RGBA
 * texel images. ReadBmpHeader checks the headers against the file's size and keeps the palette.
 * ReadBmp adds the pixel rows, and BmpPixel fetches one colour by a row counted from the bottom.
 * DecodeBmpRegion copies a region into a texture, leaves a key colour transparent and gives keyed
 * texels their neighbours' colour. ProbeBmpSize opens a path only to learn its dimensions.
 */
#include "runtime/screen2d/BmpReader.h"

#include <sys/types.h>

#include "runtime/files/OpenFileNoCase.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
// The smallest information header that holds every field read here (width,
// height, bit count, compression).
constexpr uint32_t kInfoHeaderSize = 40;
// The palette, and the colour masks of bit-field images, follow it.
constexpr size_t kPaletteStart = kFileHeaderSize + kInfoHeaderSize;
constexpr uint32_t kMaxPaletteEntries = 256;
// Nothing past the largest palette is looked at before the pixel data.
constexpr size_t kLargestHead = kPaletteStart + 4 * kMaxPaletteEntries;

constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;

uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

int32_t ReadI32(const uint8_t* p) { return static_cast<int32_t>(ReadU32(p)); }

// Little-endian, like the 32-bit reads.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool ReadExactly(FILE* file, uint8_t* into, size_t count) {
  return fread(into, 1, count, file) == count;
}

// The file's size, with the position put back at its start. Streams that
// cannot seek have no size and are refused.
bool SizeOfFile(FILE* file, uint64_t& size) {
  // fseeko and ftello use off_t, so sizes past the range of long still fit.
  if (fseeko(file, 0, SEEK_END) != 0) return false;
  const off_t end = ftello(file);
  if (end < 0 || fseeko(file, 0, SEEK_SET) != 0) return false;
  size = static_cast<uint64_t>(end);
  return true;
}

// Uncompressed rows, or 32-bit bit fields whose red, green and blue masks
// (just after the 40-byte information header) are the bytes where
// uncompressed rows keep them. Run-length and every other encoding would
// read as noise: they are refused, not decoded.
bool StoredUncompressed(const uint8_t* head, uint32_t pixelOffset, int32_t bitCount) {
  // The compression field lies 16 bytes into the information header.
  const uint32_t compression = ReadU32(head + kFileHeaderSize + 16);
  if (compression == kCompressionNone) return true;
  if (compression != kCompressionBitFields || bitCount != 32) return false;
  // The three masks need 12 bytes between the information header and the pixel data, since head
  // holds nothing past pixelOffset.
  if (pixelOffset < kPaletteStart + 12) return false;
  const uint8_t* masks = head + kPaletteStart;
  return ReadU32(masks) == 0x00ff0000u && ReadU32(masks + 4) == 0x0000ff00u &&
         ReadU32(masks + 8) == 0x000000ffu;
}

}  // namespace

bool ReadBmpHeader(FILE* file, BmpImage& image) {
  image = BmpImage{};
  uint64_t fileSize = 0;
  if (file == nullptr || !SizeOfFile(file, fileSize)) return false;
  uint8_t head[kLargestHead];
  if (fileSize < kFileHeaderSize || !ReadExactly(file, head, kFileHeaderSize)) return false;
  if (head[0] != 'B' || head[1] != 'M') return false;
  const uint32_t pixelOffset = ReadU32(head + 10);
  // The pixel data must start past the information header and inside the file.
  if (pixelOffset < kPaletteStart || pixelOffset > fileSize) return false;
  // Example: a pixelOffset of 1078 (54 + 1024) reads the whole head, while a pixelOffset of 5000
  // stops at kLargestHead.
  const size_t headSize = pixelOffset < kLargestHead ? pixelOffset : kLargestHead;
  if (!ReadExactly(file, head + kFileHeaderSize, headSize - kFileHeaderSize)) return false;

  const uint8_t* info = head + kFileHeaderSize;
  // The header size field must cover every field read below.
  if (ReadU32(info) < kInfoHeaderSize) return false;
  const int32_t width = ReadI32(info + 4);
  const int32_t storedHeight = ReadI32(info + 8);
  const int32_t bitCount = ReadU16(info + 14);
  if (width <= 0 || width > kMaxBmpSide) return false;
  // A negative stored height marks rows stored top-down.
  if (storedHeight == 0 || storedHeight < -kMaxBmpSide || storedHeight > kMaxBmpSide) return false;
  if (bitCount != 8 && bitCount != 24 && bitCount != 32) return false;
  if (!StoredUncompressed(head, pixelOffset, bitCount)) return false;
  const int32_t height = storedHeight < 0 ? -storedHeight : storedHeight;
  // Rows are padded to 4 bytes: a width of 3 at 24 bits takes 9 bytes, rounded up to 12.
  const uint64_t rowBytes = (static_cast<uint64_t>(bitCount / 8) * width + 3) & ~uint64_t{3};
  // Every row must lie inside the file, so a header that passes here has all its pixel bytes
  // present.
  if (rowBytes * height > fileSize - pixelOffset) return false;

  image.width = width;
  image.height = height;
  image.topDown = storedHeight < 0;
  image.bitCount = bitCount;
  image.rowBytes = static_cast<uint32_t>(rowBytes);
  image.pixelOffset = pixelOffset;
  // For 8-bit images, the palette is every byte from kPaletteStart up to the head's end, at 4
  // bytes per entry as BmpPixel reads them.
  if (bitCount == 8) image.palette.assign(head + kPaletteStart, head + headSize);
  return true;
}

bool ReadBmp(FILE* file, BmpImage& image) {
  if (!ReadBmpHeader(file, image)) return false;
  image.pixels.resize(static_cast<size_t>(image.rowBytes) * image.height);
  if (fseeko(file, image.pixelOffset, SEEK_SET) != 0 ||
      !ReadExactly(file, image.pixels.data(), image.pixels.size())) {
    // On failure the image is reset, so a caller never sees a header without its pixels.
    image = BmpImage{};
    return false;
  }
  return true;
}

PackedColour BmpPixel(const BmpImage& image, int32_t row, int32_t column) {
  // Rows are counted from the bottom; a top-down file stores them reversed, so with height 10, row
  // 0 is stored row 9.
  const int32_t stored = image.topDown ? image.height - 1 - row : row;
  const uint8_t* rowStart = image.pixels.data() + static_cast<size_t>(stored) * image.rowBytes;
  if (image.bitCount == 8) {
    const uint8_t index = rowStart[column];
    // An index past the palette's entries reads as colour 0.
    if (index >= image.PaletteEntries()) return 0;
    const uint8_t* entry = image.palette.data() + index * 4;
    // Palette entries are stored blue, green, red.
    return PackColour(entry[2], entry[1], entry[0]);
  }
  const uint8_t* pixel = rowStart + static_cast<size_t>(column) * (image.bitCount / 8);
  // 24- and 32-bit pixels are also stored blue first; a fourth byte is ignored.
  return PackColour(pixel[2], pixel[1], pixel[0]);
}

// Returns the smallest power of two at least as large as size, but never less than 2: 1 gives 2,
// 64 gives 64 and 65 gives 128.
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
          // Neighbours on the region's outermost rows and columns, or outside the region, do not
          // count.
          if (nc < 1 || nc > regionWidth - 2 || nr < 1 || nr > regionHeight - 2) continue;
          const uint8_t* neighbour = image.At(nc, nr);
          if (neighbour[3] == 0) continue;
          for (int c = 0; c < 3; ++c) sum[c] += neighbour[c];
          ++count;
        }
      }
      // A texel with no counted opaque neighbour keeps colour 0, 0, 0.
      if (count == 0) continue;
      // Only the colour changes; alpha stays 0, so the texel stays transparent.
      for (int c = 0; c < 3; ++c) texel[c] = static_cast<uint8_t>(sum[c] / count);
    }
  }
}

}  // namespace

void DecodeBmpRegion(const BmpImage& image, BmpRegion region, BmpKey key,
                     int32_t maxTextureSide, TexelImage& out) {
  // A region without a positive size means the whole image.
  if (region.width <= 0 || region.height <= 0) {
    region.width = image.width;
    region.height = image.height;
  }
  if (maxTextureSide < 1) maxTextureSide = 1;
  // Each side is clamped to the texture limit, which is raised to at least 1 above.
  if (region.width > maxTextureSide) region.width = maxTextureSide;
  if (region.height > maxTextureSide) region.height = maxTextureSide;
  out.width = TextureSideFor(region.width);
  out.height = TextureSideFor(region.height);
  // Every texel starts at 0, 0, 0, 0, so anything not written stays transparent.
  out.texels.assign(static_cast<size_t>(out.width) * out.height * 4, 0);

  for (int32_t r = 0; r < region.height; ++r) {
    const int64_t line = static_cast<int64_t>(region.y) + r;
    // Region rows outside the image are skipped and stay transparent.
    if (line < 0 || line >= image.height) continue;
    // region.y counts from the top; BmpPixel wants a row counted from the bottom.
    const int32_t fromBottom = image.height - 1 - static_cast<int32_t>(line);
    for (int32_t k = 0; k < region.width; ++k) {
      const int64_t column = static_cast<int64_t>(region.x) + k;
      if (column < 0 || column >= image.width) continue;
      const PackedColour colour = BmpPixel(image, fromBottom, static_cast<int32_t>(column));
      // Rows are flipped into the texture: with a region height of 64, region row 0 lands in
      // texture row 63.
      uint8_t* texel = out.At(k, region.height - 1 - r);
      if (key.enabled && colour == key.colour) continue;  // stays 0, 0, 0, 0
      texel[0] = RedOf(colour);
      texel[1] = GreenOf(colour);
      texel[2] = BlueOf(colour);
      texel[3] = 255;
    }
  }
  // Runs only for a nonzero key colour and looks only inside the region, not at its padding up to
  // the texture size.
  if (key.colour != 0) FillFromInnerNeighbours(out, region.width, region.height);
}

BmpSize ProbeBmpSize(const char* path) {
  if (path == nullptr) return {};
  FILE* file = OpenRegularFile(path, "rb");
  if (file == nullptr) return {};
  BmpImage header;
  const bool valid = ReadBmpHeader(file, header);
  // The file is closed before the result is checked, so it is closed on both paths.
  fclose(file);
  if (!valid) return {};
  return BmpSize{header.width, header.height};
}
