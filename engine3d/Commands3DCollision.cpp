/*
 * Script commands for collision and projection. Each command converts its arguments, calls the
 * EngineCollision or Projection function, and returns 1 or 0 (a distance for rays). When the debug
 * setting is on, the collision commands also draw the tested shape, coloured by the result,
 * through DebugDraw or the engine's DrawLine. The projection commands convert y between the
 * script's top origin and the bottom origin used by WorldToScreen and ScreenToWorld.
 */
#include "engine3d/Commands3DCollision.h"

#include "engine3d/CommandConvert3D.h"
#include "engine3d/DebugDraw.h"
#include "engine3d/EngineCollision.h"
#include "engine3d/Projection.h"
#include "engine3d/Rainbows3D.h"
#include "runtime/core/StartSettings.h"
#include "runtime/screen2d/OpenGLRainbows.h"

namespace {

// SetPackedColour reads red from the low byte. So 65280 is green 255, 255 is red 255 and 65535 is
// red and green 255.
constexpr uint32_t kDebugGreen = 65280;
constexpr uint32_t kDebugRed = 255;
constexpr uint32_t kDebugYellow = 65535;

float F(Number x) { return static_cast<float>(x); }

Vector3f Point(Number x, Number y, Number z) { return {F(x), F(y), F(z)}; }

bool Debugging() { return gStartSettings.debug != 0; }

// Shapes are drawn green and thick when they miss, red and thin on a hit.
uint32_t ShapeColour(bool hit) { return hit ? kDebugRed : kDebugGreen; }
// The hit state selects both the colour and the width, so a hit draws thin lines and a miss draws
// thick ones.
int16_t ShapeWidth(bool hit) { return hit ? 1 : 5; }

}  // namespace

Number CollideSphere3D(Number slot, Number frame, Number radius, Number x, Number y, Number z) {
  const Vector3f centre = Point(x, y, z);
  const bool hit = CollideSphere(*gEngine3D, ToInt(slot), ToInt(frame), F(radius), centre);
  if (Debugging()) DrawWireSphere(centre, F(radius), ShapeColour(hit), ShapeWidth(hit));
  return hit ? 1 : 0;
}

Number CollideBox3D(Number slot, Number frame, Number x, Number y, Number z, Number width,
                    Number height) {
  const Vector3f centre = Point(x, y, z);
  // These are the box's half axes. Width 10 and height 4 give a = (5,0,0), b = (0,0,5) and c =
  // (0,2,0), which is a box 10 by 4 by 10.
  const Vector3f a = {F(width) / 2, 0, 0};
  const Vector3f b = {0, 0, F(width) / 2};
  const Vector3f c = {0, F(height) / 2, 0};
  const bool hit = CollideBox(*gEngine3D, ToInt(slot), ToInt(frame), centre, a, b, c);
  if (Debugging()) DrawWireBox(centre, a, b, c, ShapeColour(hit), ShapeWidth(hit));
  return hit ? 1 : 0;
}

Number CollideRay3D(Number slot, Number frame, Number startX, Number startY, Number startZ,
                    Number directionX, Number directionY, Number directionZ) {
  const Vector3f start = Point(startX, startY, startZ);
  const Vector3f direction = Point(directionX, directionY, directionZ);
  const float distance = CollideRay(*gEngine3D, ToInt(slot), ToInt(frame), start, direction);
  if (Debugging()) {
    // The end point lies distance units along the normalised direction, so a negative distance
    // draws behind the start; for example, -3 ends 3 units back. A distance of 0 draws 1000 units
    // ahead.
    const Vector3f end = start + EngineNormalise(direction) * (distance != 0 ? distance : 1000.0f);
    if (distance > 0)
      gEngine3D->DrawLine(start, end, kDebugGreen, 5);
    else if (distance < 0)
      gEngine3D->DrawLine(start, end, kDebugYellow, 5);
    else
      gEngine3D->DrawLine(start, end, kDebugRed, 1);
  }
  // The float distance is returned as a Number.
  return distance;
}

Number WorldToScreen3D(Number x, Number y, Number z, Number& screenX, Number& screenY,
                       Number& depth) {
  ScreenPoint point;
  // On failure the output references keep their old values.
  if (!WorldToScreen(F(x), F(y), F(z), point)) return 0;
  screenX = point.x;
  // From the top of the screen, whatever part of it the viewport covers.
  screenY = static_cast<float>(gScreen->ScreenHeight()) - point.y;
  depth = point.depth;
  return 1;
}

Number ScreenToWorld3D(Number screenX, Number screenY, Number depth, Number& x, Number& y,
                       Number& z) {
  // Flips y to a row counted from the bottom. For example, screen height 480 and screenY 0 give
  // row 479.
  const float fromBottom = static_cast<float>(gScreen->ScreenHeight() - 1) - F(screenY);
  Vector3f point;
  if (!ScreenToWorld(F(screenX), fromBottom, F(depth), point)) return 0;
  x = point.x;
  y = point.y;
  z = point.z;
  return 1;
}
