// Texture binding, sprites, billboards and background tiles.
#include <GL/gl.h>

#include "runtime/screen2d/GLExtensions.h"
#include "runtime/screen2d/OpenGLRainbows.h"

bool OpenGLRainbows::MultitextureAvailable() const {
  return gGLExtensions.activeTexture != nullptr;
}

void OpenGLRainbows::BindSpriteTexture(int32_t n, int32_t m, int32_t mipmap) {
  binding_ = Binding{n, m, mipmap != 0 ? 1 : 0};
  if (!screenOpen_) return;
  auto textureOf = [&](int32_t slot) -> GLuint {
    if (!ValidSprite(slot)) return 0;
    return mipmap != 0 ? textures_[slot].mipmapName : textures_[slot].name;
  };
  if (!MultitextureAvailable()) {
    if (n >= 0) {
      glBindTexture(GL_TEXTURE_2D, textureOf(n));
      glEnable(GL_TEXTURE_2D);
    } else {
      glDisable(GL_TEXTURE_2D);
      glEnable(GL_COLOR_MATERIAL);
    }
    return;
  }
  gGLExtensions.activeTexture(GL_TEXTURE1_ARB);
  if (n < 0 || m < 0) {
    glDisable(GL_TEXTURE_2D);
  } else {
    glBindTexture(GL_TEXTURE_2D, textureOf(n));
    glEnable(GL_TEXTURE_2D);
  }
  gGLExtensions.activeTexture(GL_TEXTURE0_ARB);
  if (n < 0) {
    glDisable(GL_TEXTURE_2D);
  } else {
    glBindTexture(GL_TEXTURE_2D, textureOf(m >= 0 ? m : n));
    glEnable(GL_TEXTURE_2D);
  }
}

void OpenGLRainbows::DrawBackground(int32_t a) {
  if (!screenOpen_ || !ValidBackground(a)) return;
  const BackgroundSlot& slot = backgrounds_[a];
  if (slot.columns == 0 || slot.rows == 0) return;
  glDisable(GL_ALPHA_TEST);
  if (MultitextureAvailable()) {
    gGLExtensions.activeTexture(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    gGLExtensions.activeTexture(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
  }
  // 2D coordinates: the viewport's top-left is (0, 0), y grows downwards
  // on the screen and is negated for GL.
  float left = 0.0f;
  for (int32_t column = 0; column < slot.columns; ++column) {
    float top = 0.0f;
    float width = 0.0f;
    for (int32_t row = 0; row < slot.rows; ++row) {
      const int32_t index = column * kBackgroundTileGrid + row;
      width = static_cast<float>(slot.tileWidths[index]);
      const float height = static_cast<float>(slot.tileHeights[index]);
      glBindTexture(GL_TEXTURE_2D, slot.tiles[index]);
      glBegin(GL_QUADS);
      glTexCoord2f(0.0f, 0.0f);
      glVertex2f(left, -(top + height));
      glTexCoord2f(1.0f, 0.0f);
      glVertex2f(left + width, -(top + height));
      glTexCoord2f(1.0f, 1.0f);
      glVertex2f(left + width, -top);
      glTexCoord2f(0.0f, 1.0f);
      glVertex2f(left, -top);
      glEnd();
      top += height;
    }
    left += width;
  }
  glEnable(GL_ALPHA_TEST);
}
