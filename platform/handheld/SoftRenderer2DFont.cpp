// Bitmap fonts: a picture cut into 16 columns of glyphs, and text drawn
// glyph by glyph.
#include "platform/handheld/BmpFile.h"
#include "platform/handheld/DrawArea.h"
#include "platform/handheld/SoftRenderer2D.h"

int SplitFontImage(FontTable& font, BitmapImage& image) {
  font.ReleaseGlyphs();
  if (image.pixels == nullptr) return 1;
  // A tall picture holds 256 glyphs in 16 rows; a square or wide one 128 in 8.
  const bool tall = image.width < image.height;
  font.glyphCount = tall ? 256 : 128;
  const int16_t glyphWidth = static_cast<int16_t>(image.width / 16);
  const int16_t glyphHeight = static_cast<int16_t>(image.height / (tall ? 16 : 8));
  for (int32_t i = 0; i < font.glyphCount; ++i) {
    const int32_t left = i % 16 * glyphWidth;
    const int32_t top = i / 16 * glyphHeight;
    const SpriteRect cell{left, top, left + glyphWidth - 1, top + glyphHeight - 1};
    MakeSpriteFromBitmap(font.glyphs[i], image, &cell, 1, 0);
  }
  MakeSpriteFromBitmap(font.picture, image, nullptr, 1, 0);
  font.glyphWidth = glyphWidth;
  font.glyphHeight = glyphHeight;
  image.Free();
  return 1;
}

int LoadBitmapFont(FontTable& font, const char* path) {
  font.ReleaseGlyphs();
  uint16_t width = 0, height = 0;
  if (ReadBmpSize(path, width, height) == 0) return 0;
  BitmapImage image;
  ReadBmpFile(image, path);
  return SplitFontImage(font, image);
}

void PrintBitmapText(const FontTable& font, const char* text, int32_t x, int32_t y) {
  if (text == nullptr || font.glyphCount < 1) return;
  const int32_t clipWidth = gDisplay.clipWidth;
  int64_t at = x;
  for (const char* c = text; *c != 0; ++c) {
    // Nothing further right can show.
    if (at > clipWidth) return;
    BlitSprite(font.glyphs[static_cast<unsigned char>(*c) % font.glyphCount], static_cast<int32_t>(at), y);
    at += font.glyphWidth;
  }
}
