#include "platform/handheld/BuiltinImages.h"

#include <new>

#include "runtime/screen2d/FontGlyphs.h"

namespace {

struct Bgr {
  uint8_t blue, green, red;
};

constexpr Bgr kWhite{255, 255, 255};
constexpr Bgr kCloseBlue{255, 0, 0};
constexpr Bgr kOutline{8, 8, 8};

// A fresh picture of width x height pixels, all black; false when there is
// no memory for it.
bool MakeBlank(BitmapImage& image, int32_t width, int32_t height) {
  image.Free();
  image.pixels.reset(new (std::nothrow) uint8_t[width * height * 3]());
  if (image.pixels == nullptr) return false;
  image.width = width;
  image.height = height;
  image.bitsPerPixel = 24;
  image.depth = 24;
  return true;
}

// Stored rows count from the bottom.
void Put(BitmapImage& image, int32_t x, int32_t storedRow, Bgr colour) {
  uint8_t* p = image.pixels.get() + (storedRow * image.width + x) * 3;
  p[0] = colour.blue, p[1] = colour.green, p[2] = colour.red;
}

bool GlyphPixel(uint32_t word, int32_t gx, int32_t gy) {
  if (gx < 0 || gx >= kDefaultFontGlyphWidth || gy < 0 || gy >= kDefaultFontGlyphHeight) return false;
  return (word >> (gx + kDefaultFontGlyphWidth * gy)) & 1;
}

}  // namespace

void MakeCloseButtonImage(BitmapImage& image) {
  constexpr int32_t kSide = 14;
  if (!MakeBlank(image, kSide, kSide)) return;
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) Put(image, x, y, kCloseBlue);
  }
  for (int32_t k = 3; k <= 10; ++k) {
    Put(image, k, k, kWhite);
    Put(image, kSide - k, k, kWhite);
    if (k >= 4) Put(image, kSide + 1 - k, k, kWhite);
  }
}

void MakeBuiltinFont(BitmapImage& image) {
  constexpr int32_t kCellWidth = 7, kCellHeight = 8;
  constexpr int32_t kWidth = 16 * kCellWidth, kHeight = 8 * kCellHeight;
  // The codes 0..31 would take the two cell rows at the top; they stay black.
  constexpr int32_t kFirstCellRow = kDefaultFontFirstCode / 16;
  if (!MakeBlank(image, kWidth, kHeight)) return;
  for (int32_t j = 0; j < kDefaultFontGlyphCount; ++j) {
    const uint32_t word = kDefaultFontGlyphs[j];
    const int32_t left = kCellWidth * (j % 16);
    const int32_t top = kCellHeight * (kFirstCellRow + j / 16);
    for (int32_t v = 0; v < kCellHeight; ++v) {
      for (int32_t u = 0; u < kCellWidth; ++u) {
        // The glyph sits one pixel in from the cell's left and top.
        const int32_t gx = u - 1, gy = v - 1;
        const bool set = GlyphPixel(word, gx, gy);
        const bool edge = GlyphPixel(word, gx - 1, gy) || GlyphPixel(word, gx + 1, gy) ||
                          GlyphPixel(word, gx, gy - 1) || GlyphPixel(word, gx, gy + 1);
        if (set || edge) Put(image, left + u, kHeight - 1 - (top + v), set ? kWhite : kOutline);
      }
    }
  }
}
