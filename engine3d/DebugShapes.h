// The shapes of the debug drawing, GL-free: the icosahedron that wire
// spheres subdivide, the edges of a wire box and the arrows of the
// coordinate axes.
#pragma once

#include <cstdint>

#include "engine3d/Vector3f.h"

inline constexpr int32_t kIcosahedronFaces = 20;
extern const Vector3f kIcosahedronVertices[12];
extern const uint8_t kIcosahedronFaceCorners[kIcosahedronFaces][3];

// Calls loop(a, b, c) for every triangle of the subdivision of the sphere
// triangle u1 u2 u3 (unit vectors) `depth` times into four: the corner
// triangles and the middle one, whose corners are the normalised sums of
// corner pairs. The points passed are centre + radius · unit vector.
template <typename Loop>
void SubdivideSphereTriangle(Vector3f centre, float radius, Vector3f u1, Vector3f u2, Vector3f u3,
                             int32_t depth, Loop&& loop) {
  if (depth <= 0) {
    loop(centre + u1 * radius, centre + u2 * radius, centre + u3 * radius);
    return;
  }
  const Vector3f m12 = EngineNormalise(u1 + u2);
  const Vector3f m23 = EngineNormalise(u2 + u3);
  const Vector3f m31 = EngineNormalise(u3 + u1);
  SubdivideSphereTriangle(centre, radius, u1, m12, m31, depth - 1, loop);
  SubdivideSphereTriangle(centre, radius, u2, m23, m12, depth - 1, loop);
  SubdivideSphereTriangle(centre, radius, u3, m31, m23, depth - 1, loop);
  SubdivideSphereTriangle(centre, radius, m12, m23, m31, depth - 1, loop);
}

// The 12 edges of the box with corners centre ± u ± v ± w, as 24 end points
// (each pair one edge).
void WireBoxEdges(Vector3f centre, Vector3f u, Vector3f v, Vector3f w, Vector3f out[24]);

// The line strip of one coordinate axis arrow (0 x, 1 y, 2 z) in units of
// the arrow's length: from the origin to the tip and around its head.
inline constexpr int32_t kAxisArrowPoints = 8;
void AxisArrow(int32_t axis, Vector3f out[kAxisArrowPoints]);
