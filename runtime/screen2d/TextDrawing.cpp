// Text from font slots in 2D and 3D.
#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "runtime/screen2d/FontLayout.h"
#include "runtime/screen2d/OpenGLRainbows.h"

// Font slot f is sprite slot kFontSlotBase + f, and its layout comes from that slot's image and
// texture sizes; f is not checked here, so callers check it first.
FontLayout OpenGLRainbows::FontLayoutOf(int32_t f) const {
  const int32_t n = kFontSlotBase + f;
  return FontLayoutFor(imageWidth_[n], imageHeight_[n], textureWidth_[n], textureHeight_[n]);
}

void OpenGLRainbows::PrintText(int32_t f, const char* text, float x, float y, float z) {
  // The projection from SetViewport spans -height..0, so the top edge is -ceil(y): with y 10.2 and
  // glyphs 16 high a quad covers -27..-11.
  if (!screenOpen_ || f < 0 || f >= kFontSlotCount || text == nullptr) return;
  BindSpriteTexture(kFontSlotBase + f, -1, 0);
  const FontLayout font = FontLayoutOf(f);
  const float width = static_cast<float>(font.glyphWidth);
  const float height = static_cast<float>(font.glyphHeight);
  x = std::ceil(x);
  const float top = -std::ceil(y);
  glBegin(GL_QUADS);
  for (const char* p = text; *p != '\0'; ++p) {
    const uint8_t code = static_cast<uint8_t>(*p);
    const float u = font.U(code), v = font.V(code);
    // Corners go bottom-left, bottom-right, top-right, top-left, counter-clockwise as
    // SetViewport's GL_CCW front face needs while culling is on.
    glTexCoord2f(u, v);
    glVertex3f(x, top - height, z);
    glTexCoord2f(u + font.du, v);
    glVertex3f(x + width, top - height, z);
    glTexCoord2f(u + font.du, v + font.dv);
    glVertex3f(x + width, top, z);
    glTexCoord2f(u, v + font.dv);
    glVertex3f(x, top, z);
    x += width;
  }
  glEnd();
}

void OpenGLRainbows::PrintText3D(int32_t f, const char* text, float x, float y, float z,
                                 float size) {
  if (!screenOpen_ || f < 0 || f >= kFontSlotCount || text == nullptr) return;
  // Culling goes off because the quads may face away from the camera, and comes back on only if it
  // was on before.
  const bool culling = glIsEnabled(GL_CULL_FACE) != GL_FALSE;
  if (culling) glDisable(GL_CULL_FACE);
  if (size != 0.0f) {
    PrintTextStrip(f, text, x, y, z, size);
  } else {
    PrintTextProjected(f, text, x, y, z);
  }
  if (culling) glEnable(GL_CULL_FACE);
}

void OpenGLRainbows::PrintTextStrip(int32_t f, const char* text, float x, float y, float z,
                                    float size) {
  BindSpriteTexture(kFontSlotBase + f, -1, 0);
  const FontLayout font = FontLayoutOf(f);
  const CameraAxes axes = CurrentCameraAxes();
  // Quads are square, both edges being glyph width times size, and the strip starts half its
  // length left of the point along the camera's right axis: 4 glyphs 16 wide at size 0.5 give
  // sides of 8 and put p0 16 units left.
  const float side = size * static_cast<float>(font.glyphWidth);
  const float halfLength = static_cast<float>(strlen(text)) / 2.0f;
  float right[3], up[3], p0[3];
  const float origin[3] = {x, y, z};
  for (int i = 0; i < 3; ++i) {
    right[i] = axes.right[i] * side;
    up[i] = axes.up[i] * side;
    p0[i] = origin[i] - right[i] * halfLength;
  }
  glBegin(GL_QUADS);
  for (const char* p = text; *p != '\0'; ++p) {
    const uint8_t code = static_cast<uint8_t>(*p);
    const float u = font.U(code), v = font.V(code);
    glTexCoord2f(u, v);
    glVertex3f(p0[0], p0[1], p0[2]);
    glTexCoord2f(u + font.du, v);
    glVertex3f(p0[0] + right[0], p0[1] + right[1], p0[2] + right[2]);
    glTexCoord2f(u + font.du, v + font.dv);
    glVertex3f(p0[0] + right[0] + up[0], p0[1] + right[1] + up[1], p0[2] + right[2] + up[2]);
    glTexCoord2f(u, v + font.dv);
    glVertex3f(p0[0] + up[0], p0[1] + up[1], p0[2] + up[2]);
    for (int i = 0; i < 3; ++i) p0[i] += right[i];
  }
  glEnd();
}

void OpenGLRainbows::PrintTextProjected(int32_t f, const char* text, float x, float y, float z) {
  GLfloat projection[16], modelview[16];
  GLint viewport[4];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  glGetIntegerv(GL_VIEWPORT, viewport);
  // clip = projection x modelview x (x, y, z, 1), column-major matrices.
  const float point[4] = {x, y, z, 1.0f};
  float eye[4], clip[4];
  for (int row = 0; row < 4; ++row) {
    eye[row] = 0.0f;
    for (int k = 0; k < 4; ++k) eye[row] += modelview[k * 4 + row] * point[k];
  }
  for (int row = 0; row < 4; ++row) {
    clip[row] = 0.0f;
    for (int k = 0; k < 4; ++k) clip[row] += projection[k * 4 + row] * eye[k];
  }
  // A point with w of 0 has no projected position, so nothing is drawn.
  if (clip[3] == 0.0f) return;
  const float ndcX = clip[0] / clip[3], ndcY = clip[1] / clip[3], ndcZ = clip[2] / clip[3];
  const float vx = static_cast<float>(viewport[0]), vy = static_cast<float>(viewport[1]);
  const float vw = static_cast<float>(viewport[2]), vh = static_cast<float>(viewport[3]);
  // Normalized coordinates become pixels measured from the top of the viewport: with ndc (0, 0)
  // and a 640 x 480 viewport at 0, 0 the point is 320, 240.
  const float screenX = (ndcX + 1.0f) * vw / 2.0f + vx;
  const float screenY = vh - ((ndcY + 1.0f) * vh / 2.0f + vy);
  const FontLayout font = FontLayoutOf(f);
  const float length = static_cast<float>(strlen(text));

  // A pixel projection like SetViewport's is pushed over the 3D matrices so PrintText can work in
  // pixels; the pops below restore both.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, viewportWidth_, -viewportHeight_, 0.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // This centres the text on the point, undoes the viewport origin and puts the text's bottom edge
  // on the point; under this glOrtho, a z of -ndcZ keeps the point's depth.
  PrintText(f, text, screenX - static_cast<float>(font.glyphWidth) * length / 2.0f - vx,
            vy + screenY - static_cast<float>(font.glyphHeight), -ndcZ);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}
