// Points and lines for debug markers, drawn in the current modelview matrix
// (the camera's view), not under the transform stack.
#include <GL/gl.h>

#include "engine3d/Rainbows3D.h"
#include "runtime/screen2d/GlOptionalState.h"
#include "runtime/screen2d/OpenGLRainbows.h"

namespace {

void SetPackedColour(uint32_t colour) {
  glColor3f(static_cast<float>(colour & 255) / 255.0f,
            static_cast<float>((colour >> 8) & 255) / 255.0f,
            static_cast<float>((colour >> 16) & 255) / 255.0f);
}

// Draws with colour material and the given colour, texturing off while a
// sprite is bound, and restores the GlobalAlpha colour afterwards.
template <typename Draw>
void DrawMarker(const OpenGLRainbows& screen, uint32_t colour, Draw&& draw) {
  glPushMatrix();
  glEnable(GL_COLOR_MATERIAL);
  SetPackedColour(colour);
  const bool textured = screen.BoundSprite() >= 0;
  if (textured) glDisable(GL_TEXTURE_2D);
  draw();
  if (textured) glEnable(GL_TEXTURE_2D);
  const float alpha = screen.GlobalAlpha();
  glColor4f(alpha, alpha, alpha, alpha);
  glDisable(GL_COLOR_MATERIAL);
  glPopMatrix();
}

}  // namespace

void Rainbows3D::DrawPoint(Vector3f p, uint32_t colour, float size) {
  DrawMarker(*screen, colour, [&] {
    glEnable(GL_POINT_SMOOTH);
    SetPointSize(size);
    glBegin(GL_POINTS);
    glVertex3f(p.x, p.y, p.z);
    glEnd();
    SetPointSize(1.0f);
    glDisable(GL_POINT_SMOOTH);
  });
}

void Rainbows3D::DrawLine(Vector3f p, Vector3f q, uint32_t colour, float width) {
  DrawMarker(*screen, colour, [&] {
    glEnable(GL_LINE_SMOOTH);
    SetLineWidth(width);
    glBegin(GL_LINES);
    glVertex3f(p.x, p.y, p.z);
    glVertex3f(q.x, q.y, q.z);
    glEnd();
    SetLineWidth(1.0f);
    glDisable(GL_LINE_SMOOTH);
  });
}
