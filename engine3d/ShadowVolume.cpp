// Depth-pass shadow volumes of a mesh: triangles facing the light and
// silhouette edges (every draw), and the extruded volume drawn into the
// stencil.
#include <GL/gl.h>

#include <algorithm>

#include "engine3d/MeshObjectX.h"
#include "engine3d/Rainbows3D.h"

namespace {

// Frame 0 decides the count; any vertex list passed in must hold at least three times this many
// entries.
int32_t TriangleCount(const MeshObjectX& mesh) {
  return mesh.frames.Empty() ? 0 : mesh.frames[0].drawVertices.Count() / 3;
}

Vector3f At(const MeshVertex& v) { return {v.x, v.y, v.z}; }

void Vertex(Vector3f p) { glVertex3f(p.x, p.y, p.z); }
// The point at infinity in the direction away from the light.
void VertexAtInfinity(Vector3f p, Vector3f light) {
  // A w of 0 makes GL treat the point as a direction: p (1, 0, 0) with light (0, 5, 0) gives (1,
  // -5, 0).
  glVertex4f(p.x - light.x, p.y - light.y, p.z - light.z, 0.0f);
}

}  // namespace

void MeshObjectX::ComputeFacing(const MeshVertex* vertices, const float light[3]) {
  const int32_t triangles = TriangleCount(*this);
  const Vector3f l = {light[0], light[1], light[2]};
  facingFlags.Clear();
  facingFlags.Reserve(triangles);
  for (int32_t k = 0; k < triangles; ++k) {
    const Vector3f p0 = At(vertices[3 * k]);
    const Vector3f p1 = At(vertices[3 * k + 1]);
    const Vector3f p2 = At(vertices[3 * k + 2]);
    // Example: p0 (1, 0, 0), p1 (0, 0, 0) and p2 (0, 1, 0) give normal (0, 0, 1); light (0, 0, 5)
    // dots to 5, so the triangle faces it. The light value itself is dotted, not the vector from
    // the triangle to it.
    facingFlags.Append(Dot(Cross(p0 - p1, p2 - p1), l) > 0.0f ? uint8_t{1} : uint8_t{0});
  }
  const int32_t edges = std::min(shadowEdges.Count(), 3 * triangles);
  for (int32_t i = 0; i < edges; ++i) {
    ShadowEdge& edge = shadowEdges[i];
    const bool facing = facingFlags[i / 3] != 0;
    // An edge without a neighbour (-1) counts as silhouette when its triangle faces the light.
    edge.silhouette = facing && (edge.neighbour < 0 || facingFlags[edge.neighbour] == 0);
  }
}

void MeshObjectX::DrawShadowVolume(const MeshVertex* vertices, const float light[3],
                                   bool caps) const {
  // Triangles beyond those ComputeFacing flagged are skipped, so ComputeFacing must run first.
  const int32_t triangles = std::min(TriangleCount(*this), facingFlags.Count());
  const int32_t edges = std::min(shadowEdges.Count(), 3 * triangles);
  const Vector3f l = {light[0], light[1], light[2]};
  // The volume's faces wind clockwise seen from outside (as the facing test
  // counts them), whatever front faces the scene itself is drawn with.
  GLint sceneFrontFace = GL_CCW;
  glGetIntegerv(GL_FRONT_FACE, &sceneFrontFace);
  glFrontFace(GL_CW);
  glDisable(GL_CULL_FACE);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glStencilFunc(GL_ALWAYS, 0, ~0u);
  // Pass 0 draws front faces and increments the stencil where they pass depth; pass 1 draws back
  // faces and decrements. A nonzero count remains where a visible pixel lies inside a volume.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 0) {
      glEnable(GL_CULL_FACE);
      glStencilFunc(GL_ALWAYS, 0, ~0u);
      glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
      glCullFace(GL_BACK);
    } else {
      glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
      glCullFace(GL_FRONT);
    }
    glBegin(GL_QUADS);
    for (int32_t i = 0; i < edges; ++i) {
      if (facingFlags[i / 3] == 0 || shadowEdges[i].silhouette == 0) continue;
      const int32_t t = i / 3;
      const Vector3f q = At(vertices[3 * t + i % 3]);
      // Edge i runs from corner i % 3 to the next; the quad lists its ends reversed, then their
      // points at infinity.
      const Vector3f p = At(vertices[3 * t + (i + 1) % 3]);
      Vertex(p);
      Vertex(q);
      VertexAtInfinity(q, l);
      VertexAtInfinity(p, l);
    }
    glEnd();
    // Without caps, only the side quads are drawn.
    if (!caps) continue;
    glBegin(GL_TRIANGLES);
    for (int32_t t = 0; t < triangles; ++t) {
      for (int32_t c = 0; c < 3; ++c) {
        const Vector3f v = At(vertices[3 * t + c]);
        if (facingFlags[t] != 0)
          Vertex(v);
        else
          VertexAtInfinity(v, l);
      }
    }
    glEnd();
  }
  // Only the front face is restored; culling stays on with the last pass's front culling, and
  // texturing and lighting stay off.
  glFrontFace(static_cast<GLenum>(sceneFrontFace));
}

void Rainbows3D::DrawShadowVolume(MeshObjectX& mesh, const MeshFrame& frame, Vector3f light) {
  const float position[3] = {light.x, light.y, light.z};
  mesh.ComputeFacing(frame.drawVertices.Items(), position);
  mesh.DrawShadowVolume(frame.drawVertices.Items(), position, true);
}
