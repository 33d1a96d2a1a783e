// Projecting points between world and window with the current GL viewport,
// projection and modelview matrices.
#pragma once

#include "engine3d/ProjectionMath.h"

// The window position of a world point (y from the bottom) and its depth;
// false (out untouched) for a point in the eye plane.
bool WorldToScreen(float x, float y, float z, ScreenPoint& out);
// The world point at window position (x, y from the bottom) and depth 0..1;
// false (out untouched) when the matrices are singular.
bool ScreenToWorld(float x, float y, float depth, Vector3f& out);
