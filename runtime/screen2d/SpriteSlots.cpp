// Emptying sprite and background slots, and slots given a texture made elsewhere.
#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

#include "runtime/screen2d/OpenGLRainbows.h"

void OpenGLRainbows::FreeSprite(int32_t n) {
  if (!ValidSprite(n)) return;
  ReleaseSlotTextures(n);
  textures_[n] = TexturePair{0, 0};
  textureWidth_[n] = -1;
  textureHeight_[n] = -1;
  free(alphaMasks_[n]);
  alphaMasks_[n] = nullptr;
}

void OpenGLRainbows::FreeBackground(int32_t a) {
  if (!ValidBackground(a)) return;
  BackgroundSlot& slot = backgrounds_[a];
  if (screenOpen_) {
    for (int32_t column = 0; column < slot.columns; ++column) {
      for (int32_t row = 0; row < slot.rows; ++row) {
        uint32_t& tile = slot.tiles[column * kBackgroundTileGrid + row];
        if (tile != 0) glDeleteTextures(1, &tile);
      }
    }
  }
  memset(&slot, 0, sizeof slot);
}

void OpenGLRainbows::FreeAll() {
  for (int32_t n = 0; n < kSpriteSlotCount; ++n) FreeSprite(n);
  for (int32_t a = 0; a < kBackgroundSlotCount; ++a) FreeBackground(a);
}

void OpenGLRainbows::SetSpriteTexture(int32_t n, uint32_t name, int32_t width, int32_t height) {
  if (!ValidSprite(n)) return;
  textures_[n] = TexturePair{name, name};
  // The texture holds the whole picture, so its size in the tables is the
  // picture's: texture coordinates 0..1 span the image.
  const bool drawable = name != 0 && width > 0 && height > 0;
  textureWidth_[n] = drawable ? width : -1;
  textureHeight_[n] = drawable ? height : -1;
  imageWidth_[n] = drawable ? width : 0;
  imageHeight_[n] = drawable ? height : 0;
}
