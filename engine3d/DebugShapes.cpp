/*
 * Holds the geometry of the debug shapes with no GL calls: a unit icosahedron as 12 vertices and
 * 20 index triples, the end points of a box's edges from its centre and half axes, and the line
 * strips of the axis arrows. DebugDraw feeds this geometry to GL.
 */
#include "engine3d/DebugShapes.h"

namespace {

// 0.525731² + 0.850651² ≈ 0.276393 + 0.723607 = 1, so every vertex lies on the unit sphere, as
// SubdivideSphereTriangle expects.
constexpr float kIcoX = 0.525731f;
constexpr float kIcoZ = 0.850651f;

}  // namespace

const Vector3f kIcosahedronVertices[12] = {
    {-kIcoX, 0, kIcoZ}, {kIcoX, 0, kIcoZ},  {-kIcoX, 0, -kIcoZ}, {kIcoX, 0, -kIcoZ},
    {0, kIcoZ, kIcoX},  {0, kIcoZ, -kIcoX}, {0, -kIcoZ, kIcoX},  {0, -kIcoZ, -kIcoX},
    {kIcoZ, kIcoX, 0},  {-kIcoZ, kIcoX, 0}, {kIcoZ, -kIcoX, 0},  {-kIcoZ, -kIcoX, 0}};

// Each face lists three indices from 0 to 11 into kIcosahedronVertices.
const uint8_t kIcosahedronFaceCorners[kIcosahedronFaces][3] = {
    {0, 4, 1},  {0, 9, 4},  {9, 5, 4},  {4, 5, 8},  {4, 8, 1},  {8, 10, 1}, {8, 3, 10},
    {5, 3, 8},  {5, 2, 3},  {2, 7, 3},  {7, 10, 3}, {7, 6, 10}, {7, 11, 6}, {11, 0, 6},
    {0, 1, 6},  {6, 1, 10}, {9, 0, 11}, {9, 11, 2}, {9, 2, 5},  {7, 2, 11}};

void WireBoxEdges(Vector3f centre, Vector3f u, Vector3f v, Vector3f w, Vector3f out[24]) {
  // Corner i takes +u, +v, +w where bits 0, 1, 2 of i are set.
  Vector3f corners[8];
  // For example, i = 5 has bits 0 and 2 set, which gives centre + u − v + w.
  for (int i = 0; i < 8; ++i)
    corners[i] = centre + u * ((i & 1) ? 1.0f : -1.0f) + v * ((i & 2) ? 1.0f : -1.0f) +
                 w * ((i & 4) ? 1.0f : -1.0f);
  // Every edge joins two corners that differ in one bit.
  int n = 0;
  // Each corner pairs with the corners across each of its clear bits; i = 0 gives the edges to
  // corners 1, 2 and 4. Across 8 corners this gives 12 edges, which fill exactly the 24 output
  // slots.
  for (int i = 0; i < 8; ++i) {
    for (int bit = 1; bit < 8; bit <<= 1) {
      if ((i & bit) != 0) continue;
      out[n++] = corners[i];
      out[n++] = corners[i | bit];
    }
  }
}

void AxisArrow(int32_t axis, Vector3f out[kAxisArrowPoints]) {
  static constexpr Vector3f kArrows[3][kAxisArrowPoints] = {
      {{0, 0, 0}, {1, 0, 0}, {0.75f, 0.25f, 0}, {0.75f, -0.25f, 0}, {1, 0, 0}, {0.75f, 0, 0.25f},
       {0.75f, 0, -0.25f}, {1, 0, 0}},
      {{0, 0, 0}, {0, 1, 0}, {0, 0.75f, 0.25f}, {0, 0.75f, -0.25f}, {0, 1, 0}, {0.25f, 0.75f, 0},
       {-0.25f, 0.75f, 0}, {0, 1, 0}},
      {{0, 0, 0}, {0, 0, 1}, {0.25f, 0, 0.75f}, {-0.25f, 0, 0.75f}, {0, 0, 1}, {0, 0.25f, 0.75f},
       {0, -0.25f, 0.75f}, {0, 0, 1}}};
  // Any axis other than 0 or 1, including a negative one, selects the z arrow.
  const Vector3f* arrow = kArrows[axis == 0 ? 0 : axis == 1 ? 1 : 2];
  for (int32_t i = 0; i < kAxisArrowPoints; ++i) out[i] = arrow[i];
}
