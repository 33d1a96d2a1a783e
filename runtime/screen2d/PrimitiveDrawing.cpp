// Points, lines, filled rectangles and reading a pixel.
#include <GL/gl.h>

#include <algorithm>

#include "runtime/screen2d/OpenGLRainbows.h"
#include "runtime/screen2d/TextureUpload.h"

template <typename Draw>
void OpenGLRainbows::DrawUntextured(PackedColour colour, Draw&& draw) {
  if (!screenOpen_) return;
  const float alpha = globalAlpha_;
  glDisable(GL_ALPHA_TEST);
  glColor4ub(static_cast<GLubyte>(alpha * RedOf(colour)), static_cast<GLubyte>(alpha * GreenOf(colour)),
             static_cast<GLubyte>(alpha * BlueOf(colour)),
             colour == kKeyColour ? 0 : static_cast<GLubyte>(alpha * 255.0f));
  const Binding saved = binding_;
  BindSpriteTexture(-1, -1, 0);
  // A third of a pixel or so in, so that points and lines fall inside the
  // pixel they name on every rasteriser.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glTranslatef(0.375f, 0.375f, 0.0f);
  glMatrixMode(GL_MODELVIEW);
  draw();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glColor4f(alpha, alpha, alpha, alpha);
  BindSpriteTexture(saved.slot, saved.second, saved.mipmap);
  glEnable(GL_ALPHA_TEST);
}

void OpenGLRainbows::SetPixel(float x, float y, PackedColour colour) {
  DrawUntextured(colour, [&] {
    glBegin(GL_POINTS);
    glVertex2f(x, -(y + 1.0f));
    glEnd();
  });
}

void OpenGLRainbows::DrawLine(float x1, float y1, float x2, float y2, PackedColour colour) {
  DrawUntextured(colour, [&] {
    glBegin(GL_LINES);
    glVertex2f(x1, -(y1 + 1.0f));
    glVertex2f(x2, -(y2 + 1.0f));
    glEnd();
    // Lines leave out their last pixel; the point puts it in.
    glBegin(GL_POINTS);
    glVertex2f(x2, -(y2 + 1.0f));
    glEnd();
  });
}

void OpenGLRainbows::FillRect(float left, float top, float right, float bottom,
                              PackedColour colour) {
  // Both corner pixels lie inside: the far edges move one pixel out. The
  // quad is always wound counter-clockwise, so culling never drops it.
  const float x1 = std::min(left, right), x2 = std::max(left, right) + 1.0f;
  const float y1 = std::min(top, bottom), y2 = std::max(top, bottom) + 1.0f;
  DrawUntextured(colour, [&] {
    glBegin(GL_QUADS);
    glVertex2f(x1, -y2);
    glVertex2f(x2, -y2);
    glVertex2f(x2, -y1);
    glVertex2f(x1, -y1);
    glEnd();
  });
}

PackedColour OpenGLRainbows::GetPixel(int32_t x, int32_t y) {
  // Off the screen there is no pixel to read, and drivers are not made for
  // coordinates near the ends of the int range.
  if (!screenOpen_ || x < 0 || x >= screenWidth_ || y < 0 || y >= screenHeight_) return 0;
  GLubyte rgb[3] = {0, 0, 0};
  glReadBuffer(GL_BACK);
  SetPackState();
  glReadPixels(x, screenHeight_ - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  return PackColour(rgb[0], rgb[1], rgb[2]);
}
