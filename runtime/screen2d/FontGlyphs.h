// The glyphs of the built-in font, shared by both platforms: 96 glyphs of
// 5 x 6 pixels for the codes 32..127.
#pragma once

#include <cstdint>

inline constexpr int32_t kDefaultFontGlyphCount = 96;
inline constexpr int32_t kDefaultFontFirstCode = 32;
inline constexpr int32_t kDefaultFontGlyphWidth = 5;
inline constexpr int32_t kDefaultFontGlyphHeight = 6;

// Glyph pixel (gx, gy) of a 5-wide, 6-high glyph, gy 0 at the top, is bit
// gx + 5 gy of the glyph's word.
extern const uint32_t kDefaultFontGlyphs[kDefaultFontGlyphCount];
