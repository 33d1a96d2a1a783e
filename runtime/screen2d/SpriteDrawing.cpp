// Sprites and background tiles in 2D.
#include <GL/gl.h>

#include <cmath>

#include "runtime/screen2d/GLExtensions.h"
#include "runtime/screen2d/OpenGLRainbows.h"

void OpenGLRainbows::BindSpriteAlone(int32_t n) {
  if (!screenOpen_ || !MultitextureAvailable() || !secondUnitOff_) {
    BindSpriteTexture(n, -1, 0);
    return;
  }
  // Unit 1 is already off. Selecting another unit would end the GL's batch
  // of vertices and cost one draw per sprite; unit 0 is set every time, which
  // costs nothing when it is unchanged.
  binding_ = Binding{n, -1, 0};
  gGLExtensions.activeTexture(GL_TEXTURE0_ARB);
  glBindTexture(GL_TEXTURE_2D, textures_[n].name);
  glEnable(GL_TEXTURE_2D);
}

void OpenGLRainbows::DrawBackground(int32_t a) {
  if (!screenOpen_ || !ValidBackground(a)) return;
  // An empty slot draws no tile but still leaves the state below: every
  // present draws background 0 and so starts the frame with unit 1 off.
  const BackgroundSlot& slot = backgrounds_[a];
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

namespace {

// One sprite quad: the two triangles of the fan (0, 1, 2), (0, 2, 3) over
// the corners from bottom-left anticlockwise, texture corners from the
// picture's bottom-left (0, 0) to its top-right (iw / tw, ih / th). Spelled
// out as a triangle list, successive sprites join one batch of GL work
// instead of ending it with every sprite.
void DrawSpriteQuad(float left, float bottom, float right, float top, float s, float t) {
  glBegin(GL_TRIANGLES);
  glTexCoord2f(0.0f, 0.0f);
  glVertex2f(left, bottom);
  glTexCoord2f(s, 0.0f);
  glVertex2f(right, bottom);
  glTexCoord2f(s, t);
  glVertex2f(right, top);
  glTexCoord2f(0.0f, 0.0f);
  glVertex2f(left, bottom);
  glTexCoord2f(s, t);
  glVertex2f(right, top);
  glTexCoord2f(0.0f, t);
  glVertex2f(left, top);
  glEnd();
}

}  // namespace

// An empty slot draws nothing, even at a size of the caller's: GL would
// draw its texture name 0 as an untextured, white quad.
void OpenGLRainbows::DrawSpriteAt(int32_t n, float x, float y) {
  if (!screenOpen_ || !SpriteLoaded(n)) return;
  BindSpriteAlone(n);
  x = std::ceil(x);
  y = std::ceil(y);
  const float iw = static_cast<float>(imageWidth_[n]), ih = static_cast<float>(imageHeight_[n]);
  DrawSpriteQuad(x, -y - ih, x + iw, -y, SpriteS(n), SpriteT(n));
}

void OpenGLRainbows::DrawSpriteStretched(int32_t n, float x, float y, float width, float height) {
  if (!screenOpen_ || !SpriteLoaded(n)) return;
  BindSpriteAlone(n);
  x = std::ceil(x);
  y = std::ceil(y);
  width = std::ceil(width);
  height = std::ceil(height);
  glPushMatrix();
  DrawSpriteQuad(x, -y - height, x + width, -y, SpriteS(n), SpriteT(n));
  glPopMatrix();
}

void OpenGLRainbows::DrawRotatedQuad(int32_t n, float x, float y, float angle, float width,
                                     float height) {
  // The centre comes from the image size in whole pixels, the corners from
  // the drawn size in real halves.
  const float centreX = x + static_cast<float>(imageWidth_[n] / 2);
  const float centreY = y + static_cast<float>(imageHeight_[n] / 2);
  glPushMatrix();
  glTranslatef(centreX, -centreY, 0.0f);
  glRotatef(angle, 0.0f, 0.0f, 1.0f);
  DrawSpriteQuad(-width / 2, -height / 2, width / 2, height / 2, SpriteS(n), SpriteT(n));
  glPopMatrix();
}

void OpenGLRainbows::DrawSpriteRotated(int32_t n, float x, float y, float angle) {
  if (!screenOpen_ || !SpriteLoaded(n)) return;
  BindSpriteAlone(n);
  DrawRotatedQuad(n, x, y, angle, static_cast<float>(imageWidth_[n]),
                  static_cast<float>(imageHeight_[n]));
}

void OpenGLRainbows::DrawSpriteRotatedScaled(int32_t n, float x, float y,
                                             const RotateScaleParams& params) {
  if (!screenOpen_ || !SpriteLoaded(n)) return;
  BindSpriteAlone(n);
  float red = 1.0f, green = 1.0f, blue = 1.0f;
  if (params.tint != 0) {
    red = RedOf(params.tint) / 255.0f;
    green = GreenOf(params.tint) / 255.0f;
    blue = BlueOf(params.tint) / 255.0f;
  }
  const float alpha = globalAlpha_;
  glColor4f(alpha * red, alpha * green, alpha * blue, alpha);
  const int32_t width = params.width < 1 ? imageWidth_[n] : params.width;
  const int32_t height = params.height < 1 ? imageHeight_[n] : params.height;
  DrawRotatedQuad(n, x, y, params.angle, static_cast<float>(width), static_cast<float>(height));
  glColor4f(alpha, alpha, alpha, alpha);
}
