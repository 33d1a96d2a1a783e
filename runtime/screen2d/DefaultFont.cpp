#include "runtime/screen2d/DefaultFont.h"

namespace {

constexpr int32_t kGlyphWidth = kDefaultFontGlyphWidth;
constexpr int32_t kGlyphHeight = kDefaultFontGlyphHeight;
// Texel row of the top line of grid row 0 of the glyphs (codes 32..47):
// the codes 0..31 would take the two grid rows above, which stay empty.
constexpr int32_t kTopGlyphRow = 47;

// Whether cell pixel (px, py) of the 7 x 8 cell is a set glyph pixel; the
// glyph sits one pixel in from the cell's left and top.
bool GlyphPixelSet(uint32_t word, int32_t px, int32_t py) {
  const int32_t gx = px - 1, gy = py - 1;
  if (gx < 0 || gx >= kGlyphWidth || gy < 0 || gy >= kGlyphHeight) return false;
  return (word >> (gx + kGlyphWidth * gy) & 1u) != 0;
}

}  // namespace

void BuildDefaultFontTexels(TexelImage& out) {
  out.width = kDefaultFontTextureWidth;
  out.height = kDefaultFontTextureHeight;
  out.texels.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
  for (int32_t g = 0; g < kDefaultFontGlyphCount; ++g) {
    const uint32_t word = kDefaultFontGlyphs[g];
    const int32_t gc = g % 16, gr = g / 16;
    for (int32_t py = 0; py < kDefaultFontCellHeight; ++py) {
      for (int32_t px = 0; px < kDefaultFontCellWidth; ++px) {
        uint8_t value;
        if (GlyphPixelSet(word, px, py)) {
          value = 255;
        } else if (GlyphPixelSet(word, px - 1, py) || GlyphPixelSet(word, px + 1, py) ||
                   GlyphPixelSet(word, px, py - 1) || GlyphPixelSet(word, px, py + 1)) {
          value = 8;
        } else {
          continue;
        }
        uint8_t* texel = out.At(kDefaultFontCellWidth * gc + px, kTopGlyphRow - 8 * gr - py);
        texel[0] = texel[1] = texel[2] = value;
        texel[3] = 255;
      }
    }
  }
}
