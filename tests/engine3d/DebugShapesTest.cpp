// The debug shapes without GL: the wire sphere's loops lie on the sphere and
// cover it, the wire box has the twelve edges of its box.
#include <gtest/gtest.h>

#include <cmath>

#include "engine3d/DebugShapes.h"

namespace {

float Length(Vector3f v) { return std::sqrt(Dot(v, v)); }

TEST(DebugShapes, WireSphereIsEightyLoopsOnTheSphere) {
  const Vector3f centre = {3, -2, 7};
  const float radius = 2.5f;
  int loops = 0;
  float area = 0;
  for (const auto& face : kIcosahedronFaceCorners) {
    SubdivideSphereTriangle(centre, radius, kIcosahedronVertices[face[0]],
                            kIcosahedronVertices[face[1]], kIcosahedronVertices[face[2]], 1,
                            [&](Vector3f a, Vector3f b, Vector3f c) {
                              ++loops;
                              for (Vector3f p : {a, b, c}) EXPECT_NEAR(Length(p - centre), radius, 1e-4f);
                              area += Length(Cross(b - a, c - a)) / 2;
                            });
  }
  EXPECT_EQ(loops, 80);
  // The 80 flat triangles nearly cover the sphere (their area is a little
  // less than the sphere's).
  const float sphereArea = 4 * 3.14159265f * radius * radius;
  EXPECT_GT(area, 0.9f * sphereArea);
  EXPECT_LT(area, sphereArea);

  int deeper = 0;
  SubdivideSphereTriangle(centre, radius, kIcosahedronVertices[0], kIcosahedronVertices[4],
                          kIcosahedronVertices[1], 3, [&](Vector3f, Vector3f, Vector3f) { ++deeper; });
  EXPECT_EQ(deeper, 64);
}

TEST(DebugShapes, WireBoxHasTheTwelveEdgesOfItsBox) {
  const Vector3f centre = {1, 2, 3};
  const Vector3f u = {2, 0, 0}, v = {0, 0, 1}, w = {0, 0.5f, 0};
  Vector3f ends[24];
  WireBoxEdges(centre, u, v, w, ends);
  int along[3] = {0, 0, 0};
  for (int e = 0; e < 12; ++e) {
    const Vector3f d = ends[2 * e + 1] - ends[2 * e];
    // Each edge runs along one half axis, twice its length.
    if (std::fabs(Length(d) - 4) < 1e-6f && std::fabs(d.x) == 4) ++along[0];
    if (std::fabs(Length(d) - 2) < 1e-6f && std::fabs(d.z) == 2) ++along[1];
    if (std::fabs(Length(d) - 1) < 1e-6f && std::fabs(d.y) == 1) ++along[2];
    for (Vector3f p : {ends[2 * e], ends[2 * e + 1]}) {
      const Vector3f r = p - centre;
      EXPECT_EQ(std::fabs(r.x), 2);
      EXPECT_EQ(std::fabs(r.y), 0.5f);
      EXPECT_EQ(std::fabs(r.z), 1);
    }
  }
  EXPECT_EQ(along[0], 4);
  EXPECT_EQ(along[1], 4);
  EXPECT_EQ(along[2], 4);
}

}  // namespace
