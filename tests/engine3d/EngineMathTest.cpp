// GL-free arithmetic of the engine: transform stack order, look-at view,
// projection box, view cone and the choice of animation frames.
#include <gtest/gtest.h>

#include <cmath>

#include "engine3d/Matrix4f.h"
#include "engine3d/TransformStack.h"
#include "engine3d/ViewMath.h"

namespace {

void ExpectNear(Vector3f actual, Vector3f expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(TransformStack, ScalesThenRotatesInAdditionOrderThenTranslatesPerLevel) {
  TransformEntry levels[kTransformLevels];
  for (TransformEntry& level : levels) ResetTransformEntry(level);
  levels[0].translation = {10, 0, 0};
  levels[0].scale = {2, 1, 1};
  levels[0].rotationCount = 2;
  levels[0].rotations[0] = {90, {0, 0, 1}};  // added first: applies to the vertex first
  levels[0].rotations[1] = {90, {1, 0, 0}};
  levels[1].translation = {0, 5, 0};

  // Level 0 alone: (1,0,0) -> scale (2,0,0) -> z 90 (0,2,0) -> x 90 (0,0,2) -> +T.
  ExpectNear(TransformPoint(TransformStackMatrix(levels, 0), {1, 0, 0}), {10, 0, 2});
  // Level 1 acts inside level 0: (1,5,0) -> scale (2,5,0) -> z (-5,2,0) -> x (-5,0,2).
  ExpectNear(TransformPoint(TransformStackMatrix(levels, 1), {1, 0, 0}), {5, 0, 2});
  // Levels above the depth are ignored; depths past the stack stop at its end.
  const Vector3f atDepth1 = TransformPoint(TransformStackMatrix(levels, 1), {0, 0, 0});
  levels[2].translation = {0, 0, 100};
  ExpectNear(TransformPoint(TransformStackMatrix(levels, 1), {0, 0, 0}), atDepth1);
  levels[kTransformLevels - 1].translation = {0, 7, 0};
  ExpectNear(TransformPoint(TransformStackMatrix(levels, 99), {0, 0, 0}),
             TransformPoint(TransformStackMatrix(levels, kTransformLevels - 1), {0, 0, 0}));
}

TEST(TransformStack, DivisionBySquaredYScalesCoversLevelsUpToTheDepth) {
  TransformEntry levels[kTransformLevels];
  for (TransformEntry& level : levels) ResetTransformEntry(level);
  levels[0].scale.y = 2;
  levels[1].scale.y = 3;
  levels[2].scale.y = 10;
  EXPECT_FLOAT_EQ(DivideBySquaredYScales(72, levels, 0), 18);
  EXPECT_FLOAT_EQ(DivideBySquaredYScales(72, levels, 1), 2);
}

TEST(LookAt, PutsTheEyeAtTheOriginLookingDownNegativeZWithUpAlongY) {
  const Vector3f eye = {3, 4, 5};
  const Vector3f target = {-1, 2, -7};
  const Vector3f up = {0.2f, 1, 0.1f};
  const Matrix4f view = LookAtMatrix(eye, target, up);
  ExpectNear(TransformPoint(view, eye), {0, 0, 0});
  const float distance = std::sqrt(Dot(target - eye, target - eye));
  ExpectNear(TransformPoint(view, target), {0, 0, -distance}, 1e-4f);
  // A point above the eye along the up vector stays in the upper half of the
  // y = 0 plane's side, with no x component.
  const Vector3f above = TransformPoint(view, eye + up);
  EXPECT_GT(above.y, 0);
  EXPECT_NEAR(above.x, 0, 1e-5f);
  // The view is rigid: lengths are kept.
  const Vector3f p = TransformPoint(view, {1, 1, 1});
  const Vector3f q = TransformPoint(view, {2, -1, 3});
  EXPECT_NEAR(std::sqrt(Dot(p - q, p - q)), 3.0f, 1e-4f);
}

// The view's rows are S = up x F, U = F x S and F = eye - target, each
// divided by its length, exactly as gluLookAt computes them in floats.
TEST(LookAt, RowsAreTheAxesDividedByTheirLengths) {
  const auto divided = [](Vector3f v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return Vector3f{v.x / length, v.y / length, v.z / length};
  };
  struct Case {
    Vector3f eye, target, up;
  } cases[] = {{{3, 4, 5}, {-1, 2, -7}, {0.2f, 1, 0.1f}},
               {{0, 0, 5}, {0, 0, 0}, {0, 1, 0}},
               {{10, -3, 0.5f}, {0.25f, 7, -2}, {0.3f, 1, 0.2f}}};
  for (const Case& c : cases) {
    const Vector3f f = divided(c.eye - c.target);
    const Vector3f s = divided(Cross(c.up, f));
    const Vector3f u = divided(Cross(f, s));
    const Matrix4f view = LookAtMatrix(c.eye, c.target, c.up);
    const Vector3f rows[3] = {s, u, f};
    for (int row = 0; row < 3; ++row) {
      EXPECT_EQ(view.m[row], rows[row].x) << c.eye.x << " row " << row;
      EXPECT_EQ(view.m[4 + row], rows[row].y) << c.eye.x << " row " << row;
      EXPECT_EQ(view.m[8 + row], rows[row].z) << c.eye.x << " row " << row;
    }
  }
}

TEST(LookAt, RigidInverseTakesWorldPointsIntoMeshSpace) {
  TransformEntry levels[1];
  ResetTransformEntry(levels[0]);
  levels[0].translation = {1, 2, 3};
  levels[0].rotationCount = 1;
  levels[0].rotations[0] = {90, {0, 1, 0}};
  const Matrix4f m = TransformStackMatrix(levels, 0);
  const Vector3f meshPoint = {0.5f, -2, 4};
  ExpectNear(RigidInverseTransform(m, TransformPoint(m, meshPoint)), meshPoint, 1e-5f);
}

TEST(Projection, PerspectiveBoxMatchesGluPerspectiveHeight) {
  // gluPerspective: top = near * tan(fovy / 2), right = top * aspect.
  struct Case {
    float nearPlane, fov, aspect;
  } cases[] = {{1, 60, 4.0f / 3}, {0.5f, 45, 1}, {2, 90, 0.75f}, {1, 10, 2}};
  for (const Case& c : cases) {
    const ProjectionBox box = ProjectionBoxFor(c.nearPlane, 100, c.fov, c.aspect);
    const float top = c.nearPlane * std::tan(c.fov * 3.14159265f / 360);
    EXPECT_FALSE(box.orthographic);
    EXPECT_NEAR(box.top, top, top * 2e-5f) << c.fov;
    EXPECT_NEAR(box.right, top * c.aspect, top * c.aspect * 2e-5f) << c.fov;
    EXPECT_FLOAT_EQ(box.bottom, -box.top);
    EXPECT_FLOAT_EQ(box.left, -box.right);
  }
}

TEST(Projection, FieldOfViewAtOrBelowZeroIsAnOrthographicBox) {
  const ProjectionBox box = ProjectionBoxFor(2, 50, -30, 1.5f);
  EXPECT_TRUE(box.orthographic);
  const float half = 100 * 2 * std::tan(30 * 3.14159265f / 360);
  EXPECT_NEAR(box.top, half, half * 2e-5f);
  EXPECT_NEAR(box.right, half * 1.5f, half * 3e-5f);
  EXPECT_TRUE(ProjectionBoxFor(2, 50, 0, 1).orthographic);
}

TEST(Projection, CullTangentWidensByFiveDegreesUpTo89) {
  const float widest = std::tan(1.5533430576324463f);
  EXPECT_NEAR(CullTangentForFov(60), std::tan(65 * 3.14159265f / 180), 1e-5f);
  EXPECT_NEAR(CullTangentForFov(84), widest, widest * 1e-4f);
  EXPECT_FLOAT_EQ(CullTangentForFov(100), widest);
  EXPECT_FLOAT_EQ(CullTangentForFov(0), widest);
  EXPECT_FLOAT_EQ(CullTangentForFov(-45), widest);
  EXPECT_FLOAT_EQ(CullTangentForFov(std::nanf("")), widest);  // orthographic, like 0
}

TEST(ViewCone, SpheresInsideTheWidenedConeOrReachingTheEyeAreVisible) {
  const Vector3f eye = {0, 0, 0};
  const Vector3f target = {0, 0, -1};
  const float tangent = std::tan(35 * 3.14159265f / 180);  // a 60 degree view + 5 each side
  struct Case {
    Vector3f centre;
    float radius;
    bool visible;
  } cases[] = {
      {{0, 0, -10}, 1, true},     // straight ahead
      {{5, 0, -10}, 0.1f, true},  // about 27 degrees off the axis
      {{20, 0, -10}, 1, false},   // about 63 degrees off the axis
      {{20, 0, -10}, 20, true},   // large enough to reach into the cone
      {{0, 0, 3}, 1, false},      // behind the eye
      {{0, 0, 3}, 4, true},       // behind, but the sphere holds the eye
      {{0, 0, 0}, 0.5f, true},    // around the eye
  };
  for (const Case& c : cases)
    EXPECT_EQ(ViewConeVisible(eye, target, tangent, c.centre, c.radius), c.visible)
        << c.centre.x << "," << c.centre.z << " r=" << c.radius;
}

TEST(FramePair, SelectionBlendsAndClampsAsDrawn) {
  struct Case {
    int32_t from, to;
    float time;
    bool interpolate;
    int32_t frames;
    FramePair expected;
  } cases[] = {
      {0, 6, -0.25f, true, 7, {1, 2, 0.5f}},   // time wraps to 0.25: m = 1.5
      {6, 0, 0.5f, true, 7, {4, 3, 0.0f}},     // m = 3: frame 3 unblended
      {0, 6, 2.75f, true, 7, {4, 5, 0.5f}},    // wraps to 0.75: m = 4.5
      {0, 6, 1.0f, true, 7, {6, 6, 1.0f}},     // exactly 1 stays 1; B clamps
      {3, 3, 0.7f, true, 7, {3, 3, 0.0f}},     // equal frames
      {2, 5, 0.0f, false, 7, {5, 2, 0.0f}},    // time 0 draws the from frame (B)
      {2, 5, 1.0f, false, 7, {5, 2, 1.0f}},    // time 1 draws the to frame (A)
      {-4, 40, 0.5f, false, 7, {6, 0, 0.5f}},  // indices clamp into the frames
      {0, 1, 0.5f, true, 1, {0, 0, 0.5f}},     // one frame: everything is frame 0
  };
  for (const Case& c : cases) {
    const FramePair pair = SelectFramePair(c.from, c.to, c.time, c.interpolate, c.frames);
    EXPECT_EQ(pair.a, c.expected.a) << c.from << "->" << c.to << " t=" << c.time;
    EXPECT_EQ(pair.b, c.expected.b) << c.from << "->" << c.to << " t=" << c.time;
    EXPECT_FLOAT_EQ(pair.s, c.expected.s) << c.from << "->" << c.to << " t=" << c.time;
  }
}

}  // namespace
