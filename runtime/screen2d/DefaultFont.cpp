#include "runtime/screen2d/DefaultFont.h"

const uint32_t kDefaultFontGlyphs[kDefaultFontGlyphCount] = {
    // 32-47
    0x00000000, 0x08021080, 0x00002940, 0x15F57D40, 0x08E619C4, 0x14222140, 0x0ED114E0, 0x00001080,
    0x08210880, 0x04421040, 0x09575480, 0x08471080, 0x04400000, 0x00070000, 0x08000000, 0x04222100,
    // 48-63
    0x00E5294E, 0x004210C4, 0x00E1390E, 0x00E4390E, 0x0084394A, 0x00E4384E, 0x00E5384E, 0x0042210E,
    0x00E5394E, 0x00E4394E, 0x00020080, 0x00220080, 0x00820888, 0x000701C0, 0x00222082, 0x0040310E,
    // 64-79
    0x00E0B526, 0x00A5394E, 0x00E5194E, 0x00E5094E, 0x00E52946, 0x00E1384E, 0x0021384E, 0x00E5284E,
    0x00A5394A, 0x00E2108E, 0x00E5210C, 0x00A5194A, 0x00E10842, 0x015AD6BF, 0x00A5294E, 0x00E5294E,
    // 80-95
    0x0021394E, 0x00F294A7, 0x00A5194E, 0x00E4384E, 0x0042108E, 0x00E5294A, 0x0045294A, 0x01FAD6B5,
    0x00A5114A, 0x0042394A, 0x00E1110E, 0x00610846, 0x01041041, 0x00621086, 0x00000144, 0x00E00000,
    // 96-111
    0x00000082, 0x00E53000, 0x00E53842, 0x00E13800, 0x00E53908, 0x08273800, 0x00423888, 0x08873800,
    0x00A51842, 0x00421004, 0x04421004, 0x00A32842, 0x00421084, 0x015ABC00, 0x00A51800, 0x00E53800,
    // 112-127
    0x04E51800, 0x10E53000, 0x00253800, 0x00E409C0, 0x00C23884, 0x00C52800, 0x00452800, 0x00EAD400,
    0x00A22800, 0x1C872800, 0x00E121C0, 0x00821888, 0x00421084, 0x00223082, 0x0002A800, 0x3F18C63F,
};

namespace {

constexpr int32_t kGlyphWidth = 5;
constexpr int32_t kGlyphHeight = 6;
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
