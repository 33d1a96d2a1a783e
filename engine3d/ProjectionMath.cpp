/*
 * Maps points through column-major matrices: a world point goes through modelview, then
 * projection, to clip space, is divided by w and is scaled into the viewport; the reverse inverts
 * projection times modelview and divides by the resulting w.
 */
#include "engine3d/ProjectionMath.h"

#include "engine3d/CollisionGeometry.h"

namespace {

// out = a (x, y, z, w) for a column-major matrix.
void Transform(const float a[16], const float in[4], float out[4]) {
  // Element (row r, column c) sits at a[4c + r].
  for (int r = 0; r < 4; ++r)
    out[r] = a[r] * in[0] + a[4 + r] * in[1] + a[8 + r] * in[2] + a[12 + r] * in[3];
}

// a b for column-major matrices: b applies first.
void Multiply(const float a[16], const float b[16], float out[16]) {
  for (int c = 0; c < 4; ++c) Transform(a, &b[4 * c], &out[4 * c]);
}

}  // namespace

bool ProjectToScreen(const int32_t viewport[4], const float projection[16],
                     const float modelview[16], Vector3f point, ScreenPoint& out) {
  const float world[4] = {point.x, point.y, point.z, 1.0f};
  float eye[4], clip[4];
  Transform(modelview, world, eye);
  Transform(projection, eye, clip);
  // Tested before any write, so out keeps its old value; only an exact zero is refused.
  if (clip[3] == 0.0f) return false;
  const float vx = static_cast<float>(viewport[0]);
  const float vy = static_cast<float>(viewport[1]);
  const float vw = static_cast<float>(viewport[2]);
  const float vh = static_cast<float>(viewport[3]);
  // Example: viewport 0, 0, 800, 600 and clip x / w of 0 give x 400; clip z / w of -1 gives depth
  // 0.
  out.x = vx + (clip[0] / clip[3] + 1.0f) * vw * 0.5f;
  out.y = vy + vh * (clip[1] / clip[3] + 1.0f) * 0.5f;
  out.depth = (clip[2] / clip[3] + 1.0f) * 0.5f;
  return true;
}

bool UnprojectFromScreen(const int32_t viewport[4], const float projection[16],
                         const float modelview[16], float x, float y, float depth, Vector3f& out) {
  float inverse[16];
  Multiply(projection, modelview, inverse);
  if (!InvertMatrix4(inverse, inverse)) return false;
  // The projection's viewport mapping run backwards: x 400 in a viewport 0, 0, 800, 600 gives 0.
  const float window[4] = {
      (x - static_cast<float>(viewport[0])) / static_cast<float>(viewport[2]) * 2.0f - 1.0f,
      (y - static_cast<float>(viewport[1])) / static_cast<float>(viewport[3]) * 2.0f - 1.0f,
      depth * 2.0f - 1.0f, 1.0f};
  float world[4];
  Transform(inverse, window, world);
  if (world[3] == 0.0f) return false;
  out = {world[0] / world[3], world[1] / world[3], world[2] / world[3]};
  return true;
}
