// A mesh frame, placed by a transform, against boxes, spheres and rays:
// inside, outside, touching, turned, scaled, and frames that do not exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine3d/ObjectCollision.h"
#include "tests/engine3d/CollideTestMeshes.h"

namespace {

// Column-major transforms: a translation by t after a turn of `degrees`
// about z, all scaled by `scale` (translation unscaled).
struct Placement {
  float m[16];
};

Placement Placed(Vector3f t, float degrees = 0, float scale = 1) {
  const float c = std::cos(degrees * 3.14159265f / 180) * scale;
  const float s = std::sin(degrees * 3.14159265f / 180) * scale;
  return {{c, s, 0, 0, -s, c, 0, 0, 0, 0, scale, 0, t.x, t.y, t.z, 1}};
}

class ObjectCollision : public ::testing::Test {
 protected:
  void SetUp() override { AddClosedCube(cube_, 1); }
  MeshObjectX cube_;
};

TEST_F(ObjectCollision, CubeHasItsBoundsAndTwelveTriangles) {
  const MeshFrame& frame = cube_.frames[0];
  EXPECT_EQ(frame.drawVertices.Count(), 36);
  EXPECT_NEAR(frame.radius, std::sqrt(3.0f), 0.02f);
}

TEST_F(ObjectCollision, SpheresMeetTheSurfaceNotTheVolume) {
  const Vector3f t = {10, 0, 0};
  const MeshSpace at(Placed(t).m);
  struct Case {
    const char* name;
    Vector3f offset;
    float r;
    bool hit;
  } cases[] = {
      {"crossing a face", {1.2f, 0.3f, 0.2f}, 0.5f, true},
      {"inside, clear of the faces", {0, 0, 0}, 0.5f, false},
      {"touching a face's plane only", {2, 0, 0}, 1, false},
      {"a little deeper", {2, 0, 0}, 1.02f, true},
      {"far away", {5, 5, 5}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CollideFrameSphere(cube_, 0, at, c.r, t + c.offset), c.hit);
  }
}

TEST_F(ObjectCollision, SphereReachingTheFirstVertexHitsWithoutTriangleTests) {
  // A sphere whose surface passes exactly through a corner, from straight
  // outside one face: no triangle is cut, but the first draw vertex counts.
  const MeshSpace at(Placed({0, 0, 0}).m);
  auto sphereOnCorner = [&](const MeshVertex& corner) {
    const Vector3f centre = {corner.x, corner.y, corner.z + (corner.z > 0 ? 1.0f : -1.0f)};
    // The radius as the distance comes out in floats, so that it is exact.
    return CollideFrameSphere(cube_, 0, at, std::fabs(centre.z - corner.z), centre);
  };
  const MeshVertex& first = cube_.frames[0].drawVertices[0];
  EXPECT_TRUE(sphereOnCorner(first));
  for (const MeshVertex& v : cube_.frames[0].drawVertices) {
    if (v.x == first.x && v.y == first.y && v.z == first.z) continue;
    EXPECT_FALSE(sphereOnCorner(v)) << v.x << " " << v.y << " " << v.z;
  }
}

TEST_F(ObjectCollision, TurnedAndScaledPlacements) {
  const Vector3f t = {10, 0, 0};
  // Turned 45 degrees about z, the cube's edge reaches x = sqrt(2).
  const Vector3f nearEdge = t + Vector3f{1.38f, 0, 0};
  EXPECT_FALSE(CollideFrameSphere(cube_, 0, MeshSpace(Placed(t).m), 0.05f, nearEdge));
  EXPECT_TRUE(CollideFrameSphere(cube_, 0, MeshSpace(Placed(t, 45).m), 0.05f, nearEdge));
  EXPECT_FALSE(CollideFrameBox(cube_, 0, MeshSpace(Placed(t).m), nearEdge, {0.05f, 0, 0},
                               {0, 0.05f, 0}, {0, 0, 0.05f}));
  EXPECT_TRUE(CollideFrameBox(cube_, 0, MeshSpace(Placed(t, 45).m), nearEdge, {0.05f, 0, 0},
                              {0, 0.05f, 0}, {0, 0, 0.05f}));
  EXPECT_NEAR(CollideFrameRay(cube_, 0, MeshSpace(Placed(t, 45).m), {0, 0, 0.5f}, {1, 0, 0}),
              10 - std::sqrt(2.0f), 0.02f);

  // Scale is not undone: with scale 2 a world offset d maps to 2 d in mesh
  // space, so the face x = 1 answers at a world offset of 0.5.
  const MeshSpace scaled(Placed(t, 0, 2).m);
  EXPECT_TRUE(CollideFrameSphere(cube_, 0, scaled, 0.1f, t + Vector3f{0.5f, 0, 0}));
  EXPECT_FALSE(CollideFrameSphere(cube_, 0, scaled, 0.1f, t + Vector3f{1.5f, 0, 0}));
}

TEST_F(ObjectCollision, BoxesOverlapTouchAndMiss) {
  const MeshSpace at(Placed({0, 0, 0}).m);
  const Vector3f x = {1, 0, 0}, y = {0, 1, 0}, z = {0, 0, 1};
  // Quantising puts the face x = 1 at f a little below 1; a box from f to 3f
  // lies on it exactly.
  float f = 0;
  for (const MeshVertex& v : cube_.frames[0].drawVertices) f = std::max(f, v.x);
  struct Case {
    const char* name;
    Vector3f centre, a, b, c;
    bool hit;
  } cases[] = {
      {"across a face", {1.5f, 0, 0}, x, y, z, true},
      {"face on face", {2 * f, 0, 0}, x * f, y, z, true},
      {"face just off the face", {2 * f + 0.001f, 0, 0}, x * f, y, z, false},
      {"inside, clear of the faces", {0, 0, 0}, x * 0.5f, y * 0.5f, z * 0.5f, false},
      {"beside", {2.2f, 0, 0}, x, y, z, false},
      // Turned 45 degrees about z: its edge reaches 2.2 - sqrt(2) < 1.
      {"turned beside", {2.2f, 0, 0}, {0.7071068f, 0.7071068f, 0}, {-0.7071068f, 0.7071068f, 0}, z,
       true},
      // The box's corner region overlaps the cube's corner, though its centre
      // lies farther from the cube's centre than the square root of the
      // summed squared radii: the reject uses the sum of the radii.
      {"corner on corner", {1.6f, 1.6f, 1.6f}, x, y, z, true},
      {"far", {9, 9, 9}, x, y, z, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CollideFrameBox(cube_, 0, at, c.centre, c.a, c.b, c.c), c.hit);
  }
}

TEST_F(ObjectCollision, RaysGiveTheNearestDistanceAheadElseBehind) {
  const MeshSpace at(Placed({0, 0, 0}).m);
  struct Case {
    const char* name;
    Vector3f start, direction;
    float distance;
  } cases[] = {
      {"towards the cube", {-5, 0.2f, 0.1f}, {1, 0, 0}, 4},
      {"direction of length 2", {-5, 0.2f, 0.1f}, {2, 0, 0}, 4},
      {"from inside: the exit", {0.5f, 0.2f, 0.1f}, {1, 0, 0}, 0.5f},
      {"pointing away: the nearest behind", {5, 0.2f, 0.1f}, {1, 0, 0}, -4},
      {"missing", {-5, 3, 0}, {1, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(CollideFrameRay(cube_, 0, at, c.start, c.direction), c.distance, 0.01f);
  }
}

TEST_F(ObjectCollision, MissingFramesAndTooFewVerticesNeverHit) {
  const MeshSpace at(Placed({0, 0, 0}).m);
  for (int32_t frame : {-1, 1, 7}) {
    SCOPED_TRACE(frame);
    EXPECT_FALSE(CollideFrameSphere(cube_, frame, at, 5, {0, 0, 0}));
    EXPECT_FALSE(CollideFrameBox(cube_, frame, at, {0, 0, 0}, {5, 0, 0}, {0, 5, 0}, {0, 0, 5}));
    EXPECT_EQ(CollideFrameRay(cube_, frame, at, {-5, 0, 0}, {1, 0, 0}), 0);
  }
  MeshObjectX empty;
  AddSourceFrame(empty);
  EXPECT_FALSE(CollideFrameSphere(empty, 0, at, 5, {0, 0, 0}));
  EXPECT_EQ(CollideFrameRay(empty, 0, at, {-5, 0, 0}, {1, 0, 0}), 0);
}

TEST(NearestRayHit, PrefersTheNearestAheadThenTheNearestBehind) {
  struct Case {
    std::vector<float> distances;
    float expected;
  } cases[] = {
      {{}, 0}, {{0, 0}, 0}, {{-3, 5, 2, -1, 0}, 2}, {{-3, -1, -2}, -1}, {{7}, 7},
  };
  for (const Case& c : cases) {
    NearestRayHit nearest;
    for (float d : c.distances) nearest.Add(d);
    EXPECT_EQ(nearest.Distance(), c.expected);
  }
}

}  // namespace
