// Sprite texture extents and camera-facing sprites in 3D.
#include <GL/gl.h>

#include "runtime/screen2d/OpenGLRainbows.h"

float OpenGLRainbows::SpriteS(int32_t n) const {
  // The share of the texture width the picture covers, e.g. 100 / 128 = 0.78125; 0 when the slot
  // has no texture.
  return textureWidth_[n] != 0 ? static_cast<float>(imageWidth_[n]) / textureWidth_[n] : 0.0f;
}

float OpenGLRainbows::SpriteT(int32_t n) const {
  return textureHeight_[n] != 0 ? static_cast<float>(imageHeight_[n]) / textureHeight_[n] : 0.0f;
}

void OpenGLRainbows::DrawSpriteBillboard(int32_t n, float x, float y, float z, float scale) {
  if (!screenOpen_ || !ValidSprite(n)) return;
  const Binding saved = binding_;
  BindSpriteTexture(n, -1, 0);
  const CameraAxes axes = CurrentCameraAxes();
  // h is a quarter of the width and l half the height, halved in whole pixels first: 64 x 32 at
  // scale 1 makes a quad 32 wide and 16 high, standing on (x, y, z).
  const float h = scale * static_cast<float>(imageWidth_[n] / 4);
  const float l = scale * static_cast<float>(imageHeight_[n] / 2);
  const float s = SpriteS(n), t = SpriteT(n);
  auto corner = [&](float right, float up) {
    glVertex3f(x + axes.right[0] * right + axes.up[0] * up, y + axes.right[1] * right + axes.up[1] * up,
               z + axes.right[2] * right + axes.up[2] * up);
  };
  glBegin(GL_TRIANGLE_FAN);
  glTexCoord2f(0.0f, 0.0f);
  corner(-h, 0.0f);
  glTexCoord2f(s, 0.0f);
  corner(h, 0.0f);
  glTexCoord2f(s, t);
  corner(h, l);
  glTexCoord2f(0.0f, t);
  corner(-h, l);
  glEnd();
  BindSpriteTexture(saved.slot, saved.second, saved.mipmap);
}

OpenGLRainbows::CameraAxes OpenGLRainbows::CurrentCameraAxes() {
  GLfloat m[16];
  // GL stores matrices column-major, so m[0], m[4], m[8] is the rotation's first row, the camera's
  // right axis in world space.
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  return CameraAxes{{m[0], m[4], m[8]}, {m[1], m[5], m[9]}};
}
