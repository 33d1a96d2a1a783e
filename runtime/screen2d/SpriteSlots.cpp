// Emptying sprite and background slots.
#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

#include "runtime/screen2d/OpenGLRainbows.h"

void OpenGLRainbows::FreeSprite(int32_t n) {
  if (!ValidSprite(n)) return;
  TexturePair& pair = textures_[n];
  if (screenOpen_) {
    if (pair.name != 0) glDeleteTextures(1, &pair.name);
    if (pair.mipmapName != 0) glDeleteTextures(1, &pair.mipmapName);
  }
  pair = TexturePair{0, 0};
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
