/*
 * Builds and applies column-major 4 × 4 matrices in the forms of fixed-function GL: identity,
 * product, translation, scale, axis rotation and look-at view. Each builder starts from the
 * identity and fills only the entries it changes. LookAtMatrix composes its rotation rows with a
 * translation through Multiply.
 */
#include "engine3d/Matrix4f.h"

#include <cmath>

Matrix4f IdentityMatrix() { return Matrix4f{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

Matrix4f Multiply(const Matrix4f& a, const Matrix4f& b) {
  Matrix4f r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      // Entry (row, c) is row `row` of a dotted with column c of b; k * 4 + row steps along a's
      // row across its columns.
      for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[c * 4 + k];
      r.m[c * 4 + row] = sum;
    }
  }
  return r;
}

Matrix4f TranslationMatrix(Vector3f t) {
  Matrix4f r = IdentityMatrix();
  // Translation lives in the fourth column, m[12..14].
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Matrix4f ScaleMatrix(Vector3f s) {
  Matrix4f r = IdentityMatrix();
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  return r;
}

Matrix4f RotationMatrix(float angleDegrees, Vector3f axis) {
  const float length = std::sqrt(Dot(axis, axis));
  if (length == 0.0f) return IdentityMatrix();
  const Vector3f a = axis * (1.0f / length);
  const float radians = angleDegrees * (3.14159265358979323846f / 180.0f);
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const float t = 1.0f - c;
  Matrix4f r = IdentityMatrix();
  // Rodrigues' formula with t = 1 - cos. For example, 90 degrees about z gives m[0] = 0, m[1] = 1
  // and m[4] = -1, which turns x onto y.
  r.m[0] = a.x * a.x * t + c;
  r.m[1] = a.y * a.x * t + a.z * s;
  r.m[2] = a.x * a.z * t - a.y * s;
  r.m[4] = a.x * a.y * t - a.z * s;
  r.m[5] = a.y * a.y * t + c;
  r.m[6] = a.y * a.z * t + a.x * s;
  r.m[8] = a.x * a.z * t + a.y * s;
  r.m[9] = a.y * a.z * t - a.x * s;
  r.m[10] = a.z * a.z * t + c;
  return r;
}

namespace {

Vector3f NormaliseNonZero(Vector3f v) {
  const float length = std::sqrt(Dot(v, v));
  // A zero vector comes back unchanged instead of being divided by zero, so eye equal to target,
  // or up parallel to F, leaves zero rows.
  return length != 0.0f ? Vector3f{v.x / length, v.y / length, v.z / length} : v;
}

}  // namespace

Matrix4f LookAtMatrix(Vector3f eye, Vector3f target, Vector3f up) {
  const Vector3f f = NormaliseNonZero(eye - target);
  const Vector3f s = NormaliseNonZero(Cross(up, f));
  const Vector3f u = NormaliseNonZero(Cross(f, s));
  Matrix4f view = IdentityMatrix();
  view.m[0] = s.x;
  view.m[4] = s.y;
  view.m[8] = s.z;
  view.m[1] = u.x;
  view.m[5] = u.y;
  view.m[9] = u.z;
  view.m[2] = f.x;
  view.m[6] = f.y;
  view.m[10] = f.z;
  // The rotation applies after eye moves to the origin. For example, eye (0, 0, 5), target at the
  // origin and up along y give F = z, S = x and U = y, which is the identity rotation with a z
  // shift of -5.
  return Multiply(view, TranslationMatrix(eye * -1.0f));
}

Vector3f TransformPoint(const Matrix4f& a, Vector3f p) {
  return {a.m[0] * p.x + a.m[4] * p.y + a.m[8] * p.z + a.m[12],
          a.m[1] * p.x + a.m[5] * p.y + a.m[9] * p.z + a.m[13],
          a.m[2] * p.x + a.m[6] * p.y + a.m[10] * p.z + a.m[14]};
}

Vector3f RigidInverseTransform(const Matrix4f& a, Vector3f p) {
  // Reading m[0..2] as a row multiplies by the transpose of R, which undoes R only when R has no
  // scaling.
  const Vector3f d = {p.x - a.m[12], p.y - a.m[13], p.z - a.m[14]};
  return {a.m[0] * d.x + a.m[1] * d.y + a.m[2] * d.z, a.m[4] * d.x + a.m[5] * d.y + a.m[6] * d.z,
          a.m[8] * d.x + a.m[9] * d.y + a.m[10] * d.z};
}
