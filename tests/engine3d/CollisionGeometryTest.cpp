// The collision and projection geometry at its edges: points on edges, rays
// along edges, touching shapes, zero and NaN determinants, singular matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine3d/CollisionGeometry.h"
#include "engine3d/ProjectionMath.h"

namespace {

// Quiet NaN serves as bad input in the NaN cases and pre-fills out-parameters: NaN never compares
// equal, so a check on an output the call never wrote fails.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Compares each component within an absolute tolerance; a tolerance of 0 demands exact equality,
// which the untouched-output checks rely on.
void ExpectNear(Vector3f actual, Vector3f expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The square with corners (+-1, +-1, 0) and the right triangle (0,0,0),
// (1,0,0), (0,1,0).
const Vector3f kSquare[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
const Vector3f kTriangle[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

// The plane is the points p with n·p + d = 0, so d = -2 with n = +z is z = 2, and the line through
// s and e runs on past both ends. For s = (0,0,0) and e = (0,0,10) the parameter is 2 / 10, giving
// (0,0,2); "slanted" meets z = 0 exactly at e. Parallel and zero-length lines have no single
// crossing and are expected to give back s.
TEST(CollisionGeometry, LinePlanePointMeetsThePlaneOrReturnsTheStart) {
  struct Case {
    const char* name;
    Vector3f n;
    float d;
    Vector3f s, e, expected;
  } cases[] = {
      {"crossing", {0, 0, 1}, 0, {1, 2, 3}, {1, 2, -1}, {1, 2, 0}},
      {"pointing away: the line still meets it", {0, 0, 1}, 0, {1, 2, 3}, {1, 2, 5}, {1, 2, 0}},
      {"plane z = 2", {0, 0, 1}, -2, {0, 0, 0}, {0, 0, 10}, {0, 0, 2}},
      {"slanted", {0, 0, 1}, 0, {0, 0, 2}, {2, 0, 0}, {2, 0, 0}},
      {"parallel", {0, 0, 1}, 0, {0, 0, 1}, {5, 3, 1}, {0, 0, 1}},
      {"zero length off the plane", {0, 0, 1}, 0, {4, 5, 6}, {4, 5, 6}, {4, 5, 6}},
      {"zero length in the plane", {0, 0, 1}, 0, {4, 5, 0}, {4, 5, 0}, {4, 5, 0}},
  };
  // SCOPED_TRACE tags any failure inside the loop with the case name, since all cases share one
  // assertion line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(LinePlanePoint(c.n, c.d, c.s, c.e), c.expected);
  }
}

// A point in the middle of an edge counts as inside: that edge subtends half a turn and the other
// edges the other half. At a corner the vector to that corner has zero length, and the expected
// answer is outside.
TEST(CollisionGeometry, PointInPolygonByTheAngleSum) {
  // The angle sum at a height h above the square's centre drops below 0.99
  // of a full turn at h = 0.1786.
  struct Case {
    const char* name;
    const Vector3f* polygon;
    int count;
    Vector3f p;
    bool inside;
  } cases[] = {
      {"square centre", kSquare, 4, {0, 0, 0}, true},
      {"square, off centre", kSquare, 4, {0.9f, -0.7f, 0}, true},
      {"middle of an edge", kSquare, 4, {1, 0, 0}, true},
      {"corner", kSquare, 4, {1, 1, 0}, false},
      {"beside the square", kSquare, 4, {2, 0, 0}, false},
      {"a little above", kSquare, 4, {0, 0, 0.15f}, true},
      {"further above", kSquare, 4, {0, 0, 0.2f}, false},
      {"one unit above", kSquare, 4, {0, 0, 1}, false},
      {"triangle inside", kTriangle, 3, {0.25f, 0.25f, 0}, true},
      {"triangle corner", kTriangle, 3, {0, 0, 0}, false},
      // The cosine at this point of the long edge rounds to just below -1.
      {"long edge, rounding past -1", kTriangle, 3, {0.003f, 1 - 0.003f, 0}, true},
      {"beyond the long edge", kTriangle, 3, {0.6f, 0.6f, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PointInPolygon(c.p, c.polygon, c.count), c.inside);
  }
}

// A hit needs the segment's ends strictly on opposite sides of the square's plane and a crossing
// inside the square: an end lying on the plane, a segment short of it and one lying in it all
// miss.
TEST(CollisionGeometry, SegmentHitsPolygonOnlyWhenItCrossesInside) {
  struct Case {
    const char* name;
    Vector3f s, e;
    bool hit;
  } cases[] = {
      {"through the middle", {0.2f, 0.3f, 1}, {0.2f, 0.3f, -1}, true},
      {"slanted through", {-2, 0, 2}, {2, 0, -2}, true},
      {"beside the square", {3, 0, 1}, {3, 0, -1}, false},
      {"ending on the plane", {0, 0, 1}, {0, 0, 0}, false},
      {"not reaching the plane", {0, 0, 2}, {0, 0, 1}, false},
      {"parallel in the plane", {-2, 0, 0}, {2, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SegmentHitsPolygon takes the polygon first and the count last, unlike PointInPolygon's
    // point-first order.
    EXPECT_EQ(SegmentHitsPolygon(kSquare, c.s, c.e, 4), c.hit);
  }
}

// Results are 1 when |distance| < r, 2 when distance > r, and 0 otherwise, so touching on either
// side reads like behind. The distance is n·o for these cases, because the plane point (5,5,0) has
// n·p = 0, and it is not divided by |n|: with n = (0,0,2) and o.z = 0.75 it is 1.5, above r = 1,
// hence 2.
TEST(CollisionGeometry, ClassifySpherePlaneCountsTouchingAsNotCutting) {
  struct Case {
    const char* name;
    Vector3f o, n;
    float r;
    int expected;
    float distance;
  } cases[] = {
      {"cuts", {0, 0, 0.5f}, {0, 0, 1}, 1, 1, 0.5f},
      {"cuts from behind", {0, 0, -0.5f}, {0, 0, 1}, 1, 1, -0.5f},
      {"in front", {0, 0, 3}, {0, 0, 1}, 1, 2, 3},
      {"touching in front", {0, 0, 1}, {0, 0, 1}, 1, 0, 1},
      {"touching behind", {0, 0, -1}, {0, 0, 1}, 1, 0, -1},
      {"behind", {0, 0, -3}, {0, 0, 1}, 1, 0, -3},
      {"normal not normalised", {0, 0, 0.75f}, {0, 0, 2}, 1, 2, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float distance = kNaN;
    EXPECT_EQ(ClassifySpherePlane(c.o, c.n, {5, 5, 0}, c.r, distance), c.expected);
    EXPECT_FLOAT_EQ(distance, c.distance);
  }
}

// The foot's parameter along a→b is clamped to [0, 1]: (1.5,3,-2) projects to 1.5 / 4 and keeps
// its foot, while (9,-1,0) projects to 9 / 4 and clamps to b.
TEST(CollisionGeometry, ClosestPointOnSegmentClampsToTheEnds) {
  const Vector3f a = {0, 0, 0};
  const Vector3f b = {4, 0, 0};
  ExpectNear(ClosestPointOnSegment(a, b, {1.5f, 3, -2}), {1.5f, 0, 0});
  ExpectNear(ClosestPointOnSegment(a, b, {-1, 1, 0}), a);
  ExpectNear(ClosestPointOnSegment(a, b, {0, 1, 0}), a);
  ExpectNear(ClosestPointOnSegment(a, b, {9, -1, 0}), b);
  ExpectNear(ClosestPointOnSegment(a, b, {4, 2, 0}), b);
  // A zero-length segment is expected to answer its end point rather than divide by its length.
  ExpectNear(ClosestPointOnSegment(b, b, {1, 1, 1}), b);
  // The direction is (b - a) divided by the length, which rounds otherwise
  // than multiplying by its reciprocal: the foot of (0, 1, 1) on the segment
  // to (1, 6, 0) is (6 / 37, 36 / 37, 0) up to rounding, and exactly this.
  const Vector3f foot = ClosestPointOnSegment(a, {1, 6, 0}, {0, 1, 1});
  EXPECT_EQ(foot.x, 0.162162155f);
  EXPECT_EQ(foot.y, 0.97297287f);
  EXPECT_EQ(foot.z, 0);
}

TEST(CollisionGeometry, SphereAgainstTriangleEdgesAndPlane) {
  // The edge (0,0,0)-(1,0,0) passes 0.5 from (0.5, -0.3, 0.4).
  EXPECT_TRUE(SphereTouchesEdges({0.5f, -0.3f, 0.4f}, kTriangle, 3, 0.51f));
  EXPECT_FALSE(SphereTouchesEdges({0.5f, -0.3f, 0.4f}, kTriangle, 3, 0.49f));
  // (0.5,-0.5,0) is exactly 0.5 from the edge on y = 0, and radius 0.5 is expected not to touch:
  // contact must be strictly closer than the radius.
  EXPECT_FALSE(SphereTouchesEdges({0.5f, -0.5f, 0}, kTriangle, 3, 0.5f));

  // Tangency is no hit here either (z = 1 with r = 1). A sphere cutting the plane beside the
  // triangle misses, since it reaches neither the inside nor an edge.
  struct Case {
    const char* name;
    Vector3f o;
    float r;
    bool hit;
  } cases[] = {
      {"centre above the inside", {0.25f, 0.25f, 0.5f}, 1, true},
      {"centre below the inside", {0.25f, 0.25f, -0.5f}, 1, true},
      {"touching the plane only", {0.25f, 0.25f, 1}, 1, false},
      {"grazing an edge from outside", {0.5f, -0.3f, 0.4f}, 0.51f, true},
      {"missing that edge", {0.5f, -0.3f, 0.4f}, 0.49f, false},
      {"cutting the plane beside it", {3, 3, 0.1f}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SphereHitsTriangle(kTriangle, c.o, 3, c.r), c.hit);
  }
}

// Unit half axes x, y, z span the box [-1,1]^3 around o. Unlike in the sphere tests, a triangle
// lying on the face y = 1 counts as a hit. The tilted triangles lie in x + y + z = 3.05 and 2.95,
// just beyond and just inside the corner (1,1,1), where the sum is 3. A zero half axis makes a
// flat box, and a triangle with all corners equal is a point.
TEST(CollisionGeometry, BoxHitsTriangleBySeparatingAxes) {
  const Vector3f o = {0, 0, 0};
  const Vector3f x = {1, 0, 0}, y = {0, 1, 0}, z = {0, 0, 1};
  struct Case {
    const char* name;
    Vector3f h1, h2, h3, p0, p1, p2;
    bool hit;
  } cases[] = {
      {"lying on the top face", x, y, z, {-5, 1, -5}, {5, 1, -5}, {0, 1, 5}, true},
      {"just above the top face", x, y, z, {-5, 1.001f, -5}, {5, 1.001f, -5}, {0, 1.001f, 5}, false},
      {"piercing the box", x, y, z, {-5, 0, -5}, {5, 0, -5}, {0, 0.5f, 5}, true},
      {"tilted, just beside a corner", x, y, z, {5.05f, -1, -1}, {-1, 5.05f, -1}, {-1, -1, 5.05f},
       false},
      {"tilted, cutting off a corner", x, y, z, {4.95f, -1, -1}, {-1, 4.95f, -1}, {-1, -1, 4.95f},
       true},
      // A diamond (the box turned 45 degrees about z) reaches x = 2.
      {"turned box reaching the plane", {1, 1, 0}, {-1, 1, 0}, z, {1.9f, -5, -5}, {1.9f, 5, -5},
       {1.9f, 0, 5}, true},
      {"turned box short of the plane", {1, 1, 0}, {-1, 1, 0}, z, {2.1f, -5, -5}, {2.1f, 5, -5},
       {2.1f, 0, 5}, false},
      {"a point inside", x, y, z, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, true},
      {"a point outside", x, y, z, {1.5f, 0, 0}, {1.5f, 0, 0}, {1.5f, 0, 0}, false},
      {"flat box crossed by the triangle", x, y, {0, 0, 0}, {0, 0, -1}, {0.5f, 0, 1}, {0, 0.5f, 1},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BoxHitsTriangle(o, c.h1, c.h2, c.h3, c.p0, c.p1, c.p2), c.hit);
  }
}

// The answer is t with s + t(e − s) on the triangle, negative when the triangle lies behind s:
// going from z = 1 towards z = -1, the plane z = 0 is at t = 0.5. Edges and corners count as hits.
// 0 stands for every miss, so a ray starting on the triangle also reads 0.
TEST(CollisionGeometry, RayHitsTriangleGivesTheSignedParameter) {
  const Vector3f p0 = kTriangle[0], p1 = kTriangle[1], p2 = kTriangle[2];
  struct Case {
    const char* name;
    Vector3f s, e;
    float t;
  } cases[] = {
      {"straight down", {0.2f, 0.2f, 1}, {0.2f, 0.2f, 0}, 1},
      {"second point beyond the plane", {0.2f, 0.2f, 1}, {0.2f, 0.2f, -1}, 0.5f},
      {"triangle behind the start", {0.2f, 0.2f, 1}, {0.2f, 0.2f, 2}, -1},
      {"on the edge s1 = 0", {0, 0.5f, 2}, {0, 0.5f, 1}, 2},
      {"on the long edge s1 + t1 = 1", {0.5f, 0.5f, 1}, {0.5f, 0.5f, 0}, 1},
      {"through a corner", {1, 0, 1}, {1, 0, 0}, 1},
      {"just past the long edge", {0.5f, 0.5001f, 1}, {0.5f, 0.5001f, 0}, 0},
      {"beside it", {2, 2, 1}, {2, 2, 0}, 0},
      {"parallel above it", {0.2f, 0.2f, 1}, {1.2f, 0.2f, 1}, 0},
      {"along an edge in its plane", {-1, 0, 0}, {0, 0, 0}, 0},
      {"starting on it", {0.2f, 0.2f, 0}, {0.2f, 0.2f, 1}, 0},
      {"NaN start", {kNaN, 0.2f, 1}, {0.2f, 0.2f, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(RayHitsTriangle(p0, p1, p2, c.s, c.e), c.t);
  }
  // Degenerate triangles: collinear corners (no normal), one so small that
  // its determinant underflows to 0, one so large that it overflows to NaN.
  EXPECT_EQ(RayHitsTriangle({0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {0.5f, 0.5f, 1}, {0.5f, 0.5f, 0}), 0);
  EXPECT_EQ(RayHitsTriangle({0, 0, 0}, {1e-20f, 0, 0}, {0, 1e-20f, 0}, {2e-21f, 2e-21f, 1},
                            {2e-21f, 2e-21f, 0}),
            0);
  EXPECT_EQ(RayHitsTriangle({0, 0, 0}, {1e19f, 0, 0}, {1e19f, 1e19f, 0}, {6e18f, 2e18f, 1},
                            {6e18f, 2e18f, 0}),
            0);
}

// Multiplies column-major 4 x 4 matrices, with element (row r, column c) at c * 4 + r, so out = a
// · b as GL composes them. out is zeroed before summing, so it must not alias a or b.
void Multiply(const float a[16], const float b[16], float out[16]) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      out[c * 4 + r] = 0;
      for (int k = 0; k < 4; ++k) out[c * 4 + r] += a[k * 4 + r] * b[c * 4 + k];
    }
}

// The diagonal sits at indices 0, 5, 10 and 15, the ones where i % 5 == 0; a tolerance of 0
// accepts only the exact identity.
bool IsIdentity(const float m[16], float tolerance) {
  for (int i = 0; i < 16; ++i)
    if (std::fabs(m[i] - (i % 5 == 0 ? 1.0f : 0.0f)) > tolerance) return false;
  return true;
}

TEST(CollisionGeometry, InvertMatrix4InvertsInPlaceAndAnswersIdentityWhenSingular) {
  const float general[16] = {2, 1, 0, 0.5f, -1, 3, 0.25f, 0, 0, 0.5f, 4, 1, 7, -2, 3, 1};
  float inverse[16], product[16];
  ASSERT_TRUE(InvertMatrix4(general, inverse));
  Multiply(general, inverse, product);
  EXPECT_TRUE(IsIdentity(product, 1e-5f));
  Multiply(inverse, general, product);
  EXPECT_TRUE(IsIdentity(product, 1e-5f));

  float same[16];
  std::copy(general, general + 16, same);
  // The in-place result must match the separate-buffer one bit for bit, so passing one array as
  // both input and output is required to work.
  ASSERT_TRUE(InvertMatrix4(same, same));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(same[i], inverse[i]);

  float zeroColumn[16];
  std::copy(general, general + 16, zeroColumn);
  // Indices 8 to 11 are column 2, so zeroing them makes the matrix singular; the output is then
  // expected to be exactly the identity.
  for (int r = 0; r < 4; ++r) zeroColumn[8 + r] = 0;
  float out[16];
  EXPECT_FALSE(InvertMatrix4(zeroColumn, out));
  EXPECT_TRUE(IsIdentity(out, 0));
  float withNaN[16];
  std::copy(general, general + 16, withNaN);
  // Index 5 is the second diagonal entry; a NaN there is refused like a singular matrix, and the
  // in-place buffer becomes the identity.
  withNaN[5] = kNaN;
  EXPECT_FALSE(InvertMatrix4(withNaN, withNaN));
  EXPECT_TRUE(IsIdentity(withNaN, 0));
}

// A perspective view: the camera at (0, 0, 5) looking down -z, a frustum
// with near 1, far 100 and half height 1 at the near plane, a 200 x 100
// viewport at (10, 20).
const int32_t kViewport[4] = {10, 20, 200, 100};
// The matrices are column-major, so the translation (0, 0, -5) sits at indices 12 to 14: it moves
// the world as a camera at z = 5 would.
const float kView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1};
// A glFrustum-style matrix. The x scale 0.5 gives a half width of 2 at the near plane, matching
// the viewport's 2:1 aspect. -101/99 and -200/99 are -(f + n)/(f - n) and -2fn/(f - n) for n = 1,
// f = 100, and the -1 at index 11 makes clip w = -z_eye.
const float kFrustum[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -101.0f / 99, -1, 0, 0, -200.0f / 99, 0};

TEST(ProjectionMath, WorldToScreenFollowsTheViewport) {
  ScreenPoint p;
  // The view axis lands in the middle of the viewport, y counted from the
  // window's bottom as GL counts its rows.
  ASSERT_TRUE(ProjectToScreen(kViewport, kFrustum, kView, {0, 0, 0}, p));
  EXPECT_NEAR(p.x, 10 + 100, 1e-3f);
  EXPECT_NEAR(p.y, 20 + 50, 1e-3f);
  // (2, 1, 0) is 5 in front of the eye: ndc (0.2, 0.2).
  ASSERT_TRUE(ProjectToScreen(kViewport, kFrustum, kView, {2, 1, 0}, p));
  // Window x is viewport x + (ndc + 1) * width / 2, so ndc 0.2 gives 10 + 1.2 * 100; y works the
  // same way with half height 50.
  EXPECT_NEAR(p.x, 10 + 1.2f * 100, 1e-3f);
  EXPECT_NEAR(p.y, 20 + 1.2f * 50, 1e-3f);
  // Points on the near and far planes have depths 0 and 1.
  ASSERT_TRUE(ProjectToScreen(kViewport, kFrustum, kView, {0, 0, 4}, p));
  // World z = 4 is eye z = -1, the near plane; world z = -95 is eye z = -100, the far plane.
  EXPECT_NEAR(p.depth, 0, 1e-5f);
  ASSERT_TRUE(ProjectToScreen(kViewport, kFrustum, kView, {0, 0, -95}, p));
  EXPECT_NEAR(p.depth, 1, 1e-4f);

  // A point in the eye plane has clip w 0: no answer, nothing written.
  ScreenPoint untouched = {-7, -8, -9};
  // Eye z is 5 - 5 = 0, so w = -z_eye = 0 and the perspective divide has no answer.
  EXPECT_FALSE(ProjectToScreen(kViewport, kFrustum, kView, {3, 2, 5}, untouched));
  EXPECT_EQ(untouched.x, -7);
  EXPECT_EQ(untouched.y, -8);
  EXPECT_EQ(untouched.depth, -9);
}

TEST(ProjectionMath, ScreenToWorldUndoesWorldToScreen) {
  // Each point goes to window coordinates and depth and back again; 2e-3 leaves room for float
  // rounding on the round trip.
  for (const Vector3f point : {Vector3f{0, 0, 0}, Vector3f{2, 1, 0}, Vector3f{-3, 4, -20}}) {
    ScreenPoint p;
    ASSERT_TRUE(ProjectToScreen(kViewport, kFrustum, kView, point, p));
    Vector3f back;
    ASSERT_TRUE(UnprojectFromScreen(kViewport, kFrustum, kView, p.x, p.y, p.depth, back));
    ExpectNear(back, point, 2e-3f);
  }
  // A projection without depth is singular: no answer, nothing written.
  float flat[16];
  std::copy(kFrustum, kFrustum + 16, flat);
  // Zeroing indices 10 and 14 empties row 2, the row that produces clip z, since its other entries
  // are already 0; a zero row makes the matrix impossible to invert.
  flat[10] = flat[14] = 0;
  Vector3f untouched = {1, 2, 3};
  EXPECT_FALSE(UnprojectFromScreen(kViewport, flat, kView, 50, 50, 0.5f, untouched));
  ExpectNear(untouched, {1, 2, 3}, 0);
}

}  // namespace
