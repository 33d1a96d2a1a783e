/*
 * Draws the debug shapes, whose geometry comes from DebugShapes, with immediate-mode GL. Wire
 * spheres and boxes go through DrawWireLines, which pushes the matrix, sets colour, blending,
 * colour material and line width, draws, and then resets the width and colour material.
 * DrawCoordinateAxes draws in the engine's savedView rather than the current matrix.
 * BeginGroupPrimitive maps mesh group codes to glBegin primitives.
 */
#include "engine3d/DebugDraw.h"

#include <GL/gl.h>

#include "engine3d/DebugShapes.h"
#include "engine3d/MeshRecords.h"
#include "engine3d/Rainbows3D.h"
#include "runtime/screen2d/GlOptionalState.h"

namespace {

void SetPackedColour(uint32_t colour) {
  float red, green, blue;
  // The colour is masked to 24 bits so its top byte is ignored; a colour of -1 draws as white.
  ColourChannels(colour & 0xFFFFFFu, red, green, blue);
  glColor3f(red, green, blue);
}

void Vertex(Vector3f p) { glVertex3f(p.x, p.y, p.z); }

// Draws opaque lines of the colour and width with colour material inside a
// pushed matrix; the line width goes back to 1 and blending stays off.
template <typename Draw>
void DrawWireLines(uint32_t colour, int16_t width, Draw&& draw) {
  glPushMatrix();
  SetPackedColour(colour);
  // Blending is turned off and is not turned back on afterwards.
  glDisable(GL_BLEND);
  glEnable(GL_COLOR_MATERIAL);
  SetLineWidth(width);
  draw();
  // The width goes back to 1, not to the width in effect before.
  SetLineWidth(1.0f);
  glDisable(GL_COLOR_MATERIAL);
  glPopMatrix();
}

}  // namespace

void DrawSubdividedTriangle(Vector3f centre, float radius, Vector3f u1, Vector3f u2, Vector3f u3,
                            int32_t depth) {
  // Each subdivided triangle is drawn as its own closed line loop.
  SubdivideSphereTriangle(centre, radius, u1, u2, u3, depth, [](Vector3f a, Vector3f b, Vector3f c) {
    glBegin(GL_LINE_LOOP);
    Vertex(a);
    Vertex(b);
    Vertex(c);
    glEnd();
  });
}

void DrawWireSphere(Vector3f centre, float radius, uint32_t colour, int16_t width) {
  // Each of the 20 faces sets up and resets the GL state on its own. Depth 1 splits each face into
  // 4 triangles, giving 80 loops.
  for (const auto& face : kIcosahedronFaceCorners) {
    DrawWireLines(colour, width, [&] {
      DrawSubdividedTriangle(centre, radius, kIcosahedronVertices[face[0]],
                             kIcosahedronVertices[face[1]], kIcosahedronVertices[face[2]], 1);
    });
  }
  // Sets the colour to white after the last face.
  glColor3f(1.0f, 1.0f, 1.0f);
}

void DrawWireBox(Vector3f centre, Vector3f u, Vector3f v, Vector3f w, uint32_t colour,
                 int16_t width) {
  // 12 edges with two end points each.
  Vector3f ends[24];
  WireBoxEdges(centre, u, v, w, ends);
  DrawWireLines(colour, width, [&] {
    glBegin(GL_LINES);
    for (const Vector3f& p : ends) Vertex(p);
    glEnd();
  });
  glColor3f(1.0f, 1.0f, 1.0f);
}

void DrawCoordinateAxes(const Rainbows3D& engine, float x, float y, float z) {
  static constexpr float kColours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  glPushMatrix();
  // Replaces the modelview with the camera's saved view, so the transform stack has no effect
  // here. The push and pop restore the matrix afterwards.
  glLoadMatrixf(engine.savedView);
  glTranslatef(x, y, z);
  // Scaling the unit-length arrows by 20 makes them 20 long.
  glScalef(20.0f, 20.0f, 20.0f);
  for (int32_t axis = 0; axis < 3; ++axis) {
    Vector3f arrow[kAxisArrowPoints];
    AxisArrow(axis, arrow);
    glColor3f(kColours[axis][0], kColours[axis][1], kColours[axis][2]);
    glBegin(GL_LINE_STRIP);
    for (const Vector3f& p : arrow) Vertex(p);
    glEnd();
  }
  glPopMatrix();
}

// Returns false without calling glBegin, so the caller must not call glEnd in that case.
bool BeginGroupPrimitive(uint32_t code) {
  if (code == kGroupFan)
    glBegin(GL_TRIANGLE_FAN);
  else if (code == kGroupStrip)
    glBegin(GL_TRIANGLE_STRIP);
  else if (code == kGroupList)
    glBegin(GL_TRIANGLES);
  else
    return false;
  return true;
}
