// The built-in font: 96 glyphs of 5 x 6 pixels for the codes 32..127, drawn
// white with a dark outline into 7 x 8 cells of a 128 x 64 texture laid out
// as a 128-glyph font.
#pragma once

#include <cstdint>

#include "runtime/screen2d/BmpReader.h"
#include "runtime/screen2d/FontGlyphs.h"

inline constexpr int32_t kDefaultFontCellWidth = 7;
inline constexpr int32_t kDefaultFontCellHeight = 8;
inline constexpr int32_t kDefaultFontTextureWidth = 128;
inline constexpr int32_t kDefaultFontTextureHeight = 64;
inline constexpr int32_t kDefaultFontImageWidth = 112;
inline constexpr int32_t kDefaultFontImageHeight = 64;

// The font's texels (row 0 the bottom line): white glyph pixels, (8, 8, 8)
// on the pixels next to them, transparent elsewhere.
void BuildDefaultFontTexels(TexelImage& out);
