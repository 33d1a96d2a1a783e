#include "platform/handheld/SpriteImage.h"

#include <GL/gl.h>

#include "runtime/core/NumberConvert.h"

// Constant-initialised, so they exist before any static constructor runs;
// destroyed at exit in the reverse order: sprites, fonts, close button.
SpriteImage CloseButtonSprite;
FontTable FontTables[kFontCount];
SpriteImage SpriteImages[kSpriteCount];
int32_t CurrentFontSlot = 0;
uint8_t SpritesChangedFlag = 0;

void SpriteImage::Release() {
  pixels.reset();
  rowFlags.reset();
  width = 0;
  height = 0;
  hasKey = 0;
  textureName = 0;
}

void SpriteImage::DropTexture() {
  if (textureName == 0) return;
  const GLuint name = textureName;
  glDeleteTextures(1, &name);
  textureName = 0;
}

void FontTable::ReleaseGlyphs() {
  for (int32_t i = 0; i < glyphCount && i < kMaxGlyphs; ++i) glyphs[i].Release();
  // The picture alone may have a texture (lent to the font's 3D slot); a
  // refill would otherwise leave it behind, still named, for every reload.
  picture.DropTexture();
  picture.Release();
  glyphWidth = 0;
  glyphHeight = 0;
}

SpriteImage* SpriteAt(int64_t number) {
  return InRange(number, kSpriteCount) ? &SpriteImages[number] : nullptr;
}

FontTable* FontAt(int64_t number) { return InRange(number, kFontCount) ? &FontTables[number] : nullptr; }
