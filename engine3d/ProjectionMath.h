// Projecting points between world and window coordinates with given GL
// matrices and viewport, GL-free. Matrices are column-major; the viewport is
// x, y, width, height as GL reports it (y counted from the window's bottom).
#pragma once

#include <cstdint>

#include "engine3d/Vector3f.h"

struct ScreenPoint {
  float x;      // from the window's left
  float y;      // from the window's bottom, as GL counts window rows
  float depth;  // 0 at the near plane, 1 at the far plane
};

// False (and `out` untouched) when the point lies in the eye plane (clip w 0).
bool ProjectToScreen(const int32_t viewport[4], const float projection[16],
                     const float modelview[16], Vector3f point, ScreenPoint& out);

// The world point at window position (x, y from the bottom) and depth 0..1.
// False (and `out` untouched) when the matrices are singular or the point
// lies at infinity.
bool UnprojectFromScreen(const int32_t viewport[4], const float projection[16],
                         const float modelview[16], float x, float y, float depth, Vector3f& out);
