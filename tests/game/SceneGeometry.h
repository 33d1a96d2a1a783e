// Where the 3D scene puts things on the 640 x 480 screen, worked out from the
// scene's own rules (row spacing, model scale, camera, projection), and the
// motion of row 1, so that the test knows what to expect without running the
// game's code.
#pragma once

#include <cmath>

namespace scene {

inline constexpr double kSpacing = 0.99;  // world units per row
inline constexpr double kScale = 6;       // playfield width in world units
inline constexpr double kRowCount = 50;
inline constexpr double kWidth = 640, kHeight = 480;
inline constexpr double kFovDegrees = 35;

// The camera height the smoothing settles at while the frog stays on `row`.
inline double SettledCamera(double row) { return 2 * kSpacing + row; }

struct ScreenPoint {
  double x, y;  // pixels, y from the top
};

// Eye (0, camera + 3, 10) looking at (0, camera, 0), up +y, a symmetric
// frustum of the vertical field of view.
inline ScreenPoint Project(double x, double y, double z, double camera) {
  const double ey = camera + 3, ez = 10;
  const double length = std::sqrt(3.0 * 3.0 + 10.0 * 10.0);
  const double fy = 3 / length, fz = 10 / length;  // forward axis (eye - target)
  const double dx = x, dy = y - ey, dz = z - ez;
  const double viewX = dx;
  const double viewY = fz * dy - fy * dz;  // up axis = forward x side
  const double depth = -(fy * dy + fz * dz);
  const double tangent = std::tan(kFovDegrees / 2 * M_PI / 180);
  const double ndcX = viewX / (tangent * (kWidth / kHeight) * depth);
  const double ndcY = viewY / (tangent * depth);
  return {(ndcX + 1) * kWidth / 2, (1 - ndcY) * kHeight / 2};
}

// Row 1 slides back and forth (its row hash picks the sliding kind); its
// centre as a fraction of the playfield at a game time.
inline double Row1Centre(double gameTime) {
  const double a = 1;
  const double g = (a / kRowCount + 20) * gameTime / 200;
  const double w = std::fmod(std::trunc((a + 10) * g / kRowCount), 1000);
  const double h = w <= 500 ? w / 500 : (1000 - w) / 500;
  const double width = (kRowCount - a) / kRowCount * 0.3 + 0.15;
  return width * 0.5 + (1 - width) * h;
}

// Whether a frog rising straight up from the middle of row 0 lands beside
// row 1's platform (and so falls back) when it arrives at that game time.
inline bool MissesRow1(double gameTime) {
  const double width = (kRowCount - 1) / kRowCount * 0.3 + 0.15;
  return std::fabs(Row1Centre(gameTime) - 0.5) > width * 0.5;
}

}  // namespace scene
