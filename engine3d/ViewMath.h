// GL-free arithmetic of the engine's view: the projection box, the view cone
// used to skip invisible objects, and the choice of animation frames.
#pragma once

#include <cstdint>

#include "engine3d/Vector3f.h"

// Tangent of the view cone's half angle for a field of view in degrees; at
// most the tangent of 89 degrees, which orthographic views (fov <= 0) get.
float CullTangentForFov(float fovDegrees);

// The polynomial tangent the projection uses.
float PolynomialTangent(float x);

struct ProjectionBox {
  bool orthographic;
  float left, right, bottom, top, nearPlane, farPlane;
};

// The glFrustum (fov > 0) or glOrtho (fov <= 0) box of a projection.
ProjectionBox ProjectionBoxFor(float nearPlane, float farPlane, float fovDegrees, float aspect);

// Whether a sphere can be seen in the cone from eye towards target whose
// half-angle tangent is `tangent` (widened by 5 per cent).
bool ViewConeVisible(Vector3f eye, Vector3f target, float tangent, Vector3f centre, float radius);

// The two frames a draw blends, drawn as B + s · (A - B), both indices inside
// 0..frameCount - 1 (frameCount >= 1).
struct FramePair {
  int32_t a;
  int32_t b;
  float s;
};
FramePair SelectFramePair(int32_t fromFrame, int32_t toFrame, float time, bool interpolate,
                          int32_t frameCount);
