// Where the glyphs of a font image lie: 16 columns of glyphs; an image
// narrower than tall holds 256 glyphs in 16 rows, any other 128 in 8 rows.
#pragma once

#include <cstdint>

struct FontLayout {
  int32_t glyphWidth;   // pixels
  int32_t glyphHeight;  // pixels
  int32_t glyphCount;   // 128 or 256
  float du, dv;         // one glyph cell in texture coordinates
  int32_t topRow;       // grid row index of the picture's top row

  // Texture coordinates of the bottom-left corner of the glyph of `code`
  // (its byte value modulo the glyph count).
  float U(uint8_t code) const { return du * static_cast<float>((code % glyphCount) % 16); }
  float V(uint8_t code) const {
    return dv * static_cast<float>(topRow - (code % glyphCount) / 16);
  }
};

inline FontLayout FontLayoutFor(int32_t imageWidth, int32_t imageHeight, int32_t textureWidth,
                                int32_t textureHeight) {
  FontLayout layout;
  const bool large = imageWidth < imageHeight;
  layout.glyphCount = large ? 256 : 128;
  layout.topRow = large ? 15 : 7;
  layout.glyphWidth = imageWidth >> 4;
  layout.glyphHeight = large ? imageHeight >> 4 : imageHeight >> 3;
  const float rows = large ? 16.0f : 8.0f;
  layout.du = textureWidth > 0 ? static_cast<float>(imageWidth) / textureWidth / 16.0f : 0.0f;
  layout.dv = textureHeight > 0 ? static_cast<float>(imageHeight) / textureHeight / rows : 0.0f;
  return layout;
}
