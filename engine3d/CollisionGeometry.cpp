/*
 * Geometric tests for collision detection, with no state shared between them. PolygonNormal takes
 * the plane from a polygon's first three points. SegmentHitsPolygon and SphereHitsTriangle find a
 * point on that plane and pass it to the angle-sum test in PointInPolygon, and the sphere test
 * falls back to SphereTouchesEdges. BoxHitsTriangle runs SeparatingAxis over thirteen candidate
 * axes. RayHitsTriangle solves for the hit's parameter and barycentric coordinates, and
 * InvertMatrix4 inverts by cofactors in double precision.
 */
#include "engine3d/CollisionGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// 0.99 of a full turn, with 0.99 taken as a float.
constexpr double kInsideAngleSum = 6.220353514028915;

float Length(Vector3f v) { return std::sqrt(Dot(v, v)); }

// The length of a polygon-relative vector, 0 when it is tiny.
float AngleLength(Vector3f v) {
  const float squared = Dot(v, v);
  // Vectors shorter than about 3.2e-4 count as zero, so the product check in PointInPolygon can
  // skip edges from a point sitting on a vertex.
  return squared > 1e-7f ? std::sqrt(squared) : 0.0f;
}

// The plane normal of a polygon's first three points.
Vector3f PolygonNormal(const Vector3f* q) { return EngineNormalise(Cross(q[2] - q[0], q[1] - q[0])); }

// Whether the triangle values t0..t2 and the box interval m +- r are
// disjoint along one axis.
bool Separates(float t0, float t1, float t2, float m, float r) {
  // The comparisons are strict, so intervals that only touch (max equal to m - r) are not
  // separated.
  return std::max({t0, t1, t2}) < m - r || std::min({t0, t1, t2}) > m + r;
}

bool SeparatingAxis(Vector3f axis, Vector3f o, Vector3f h1, Vector3f h2, Vector3f h3, Vector3f p0,
                    Vector3f p1, Vector3f p2) {
  // This is the box's radius along the axis. For example, axis (1,0,0) with half axes (2,0,0),
  // (0,3,0) and (0,0,1) gives r = 2.
  const float r = std::fabs(Dot(h1, axis)) + std::fabs(Dot(h2, axis)) + std::fabs(Dot(h3, axis));
  // A zero axis, from the cross product of parallel vectors, makes every value and r zero, and so
  // it never separates.
  return Separates(Dot(p0, axis), Dot(p1, axis), Dot(p2, axis), Dot(o, axis), r);
}

// A value that cannot divide: zero or NaN.
bool Unusable(float x) { return x == 0.0f || std::isnan(x); }

}  // namespace

Vector3f LinePlanePoint(Vector3f n, float d, Vector3f s, Vector3f e) {
  const Vector3f dir = EngineNormalise(e - s);
  const float den = Dot(n, dir);
  // A line parallel to the plane returns s itself.
  if (den == 0.0f) return s;
  // Solves n . (s + dir t) + d = 0. The line is unbounded, so t may fall before s or beyond e.
  const float t = -(Dot(n, s) + d) / den;
  return s + dir * t;
}

bool PointInPolygon(Vector3f p, const Vector3f* q, int32_t count) {
  float sum = 0.0f;
  for (int32_t i = 0; i < count; ++i) {
    const Vector3f a = q[i] - p;
    // The modulo closes the polygon by pairing the last point with the first.
    const Vector3f b = q[(i + 1) % count] - p;
    const float lengths = AngleLength(a) * AngleLength(b);
    // An edge with an end at or beside p adds no angle.
    if (lengths <= 1e-8f) continue;
    // Rounding can push the cosine a hair beyond +-1, where acos is NaN.
    sum += std::acos(std::clamp(Dot(a, b) / lengths, -1.0f, 1.0f));
  }
  // A point inside adds up to a full turn, 2 pi, and the 0.99 margin absorbs rounding. For
  // example, the centre of a square gives four right angles that sum to 2 pi.
  return static_cast<double>(sum) >= kInsideAngleSum;
}

bool SegmentHitsPolygon(const Vector3f* q, Vector3f s, Vector3f e, int32_t count) {
  const Vector3f n = PolygonNormal(q);
  // Puts the plane n . x + d = 0 through q[0].
  const float d = -Dot(n, q[0]);
  // The product must be strictly negative, so an end lying on the plane, or a NaN, gives no hit.
  if (!((Dot(n, e) + d) * (Dot(n, s) + d) < 0.0f)) return false;
  return PointInPolygon(LinePlanePoint(n, d, s, e), q, count);
}

int ClassifySpherePlane(Vector3f o, Vector3f n, Vector3f q, float r, float& distance) {
  // This is n . (o - q), a true distance only when n has unit length. With n = (0,0,1), q at the
  // origin and r = 2: o at z = 5 gives 2, z = 1 gives 1, and z = 2 or z = -2 gives 0.
  distance = Dot(n, o) - Dot(n, q);
  if (std::fabs(distance) < r) return 1;
  return distance > r ? 2 : 0;
}

Vector3f ClosestPointOnSegment(Vector3f a, Vector3f b, Vector3f p) {
  const float length = Length(b - a);
  if (length < 1e-8f) return a;
  const Vector3f ab = b - a;
  const Vector3f u = {ab.x / length, ab.y / length, ab.z / length};
  // Projects p onto the unit direction and clamps the result to [0, length]. For a = (0,0,0), b =
  // (4,0,0): p = (1,3,0) gives (1,0,0), and p = (6,1,0) gives b.
  const float t = Dot(p - a, u);
  if (t <= 0.0f) return a;
  if (t >= length) return b;
  return a + u * t;
}

bool SphereTouchesEdges(Vector3f o, const Vector3f* q, int32_t count, float r) {
  for (int32_t i = 0; i < count; ++i) {
    const Vector3f x = ClosestPointOnSegment(q[i], q[(i + 1) % count], o);
    // The test is strict, so an edge exactly r away does not touch.
    if (r > Length(o - x)) return true;
  }
  return false;
}

bool SphereHitsTriangle(const Vector3f* q, Vector3f o, int32_t count, float r) {
  const Vector3f n = PolygonNormal(q);
  const float distance = Dot(n, o) - Dot(n, q[0]);
  if (!(std::fabs(distance) < r)) return false;
  // Steps back along the normal to the plane, which lands on the plane when n has unit length.
  const Vector3f foot = o - n * distance;
  // The edge test catches a sphere whose centre projects outside the polygon but still reaches
  // over an edge.
  return PointInPolygon(foot, q, count) || SphereTouchesEdges(o, q, count, r);
}

bool BoxHitsTriangle(Vector3f o, Vector3f h1, Vector3f h2, Vector3f h3, Vector3f p0, Vector3f p1,
                     Vector3f p2) {
  const Vector3f e0 = p1 - p0;
  const Vector3f e1 = p2 - p1;
  const Vector3f e2 = p0 - p2;
  // The thirteen axes are the box's three face axes, the triangle's normal, and the nine cross
  // products of a box axis with a triangle edge.
  const Vector3f axes[13] = {h1,
                             h2,
                             h3,
                             Cross(e0, e1),
                             Cross(h1, e0),
                             Cross(h1, e1),
                             Cross(h1, e2),
                             Cross(h2, e0),
                             Cross(h2, e1),
                             Cross(h2, e2),
                             Cross(h3, e0),
                             Cross(h3, e1),
                             Cross(h3, e2)};
  // One separating axis proves the shapes disjoint. If none separates, they overlap.
  for (const Vector3f& axis : axes)
    if (SeparatingAxis(axis, o, h1, h2, h3, p0, p1, p2)) return false;
  return true;
}

float RayHitsTriangle(Vector3f p0, Vector3f p1, Vector3f p2, Vector3f s, Vector3f e) {
  const Vector3f u = p1 - p0;
  const Vector3f v = p2 - p0;
  const Vector3f n = Cross(u, v);
  // Collinear points give a zero normal.
  if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f) return 0.0f;
  const Vector3f dir = e - s;
  const float den = Dot(n, dir);
  if (Unusable(den)) return 0.0f;
  // dir is not normalised, so t = 1 falls at e. For s = (0,0,-1), e = (0,0,1) and a triangle in z
  // = 0, t = 0.5.
  const float t = -Dot(n, s - p0) / den;
  const Vector3f w = s + dir * t - p0;
  const float uu = Dot(u, u);
  const float uv = Dot(u, v);
  const float vv = Dot(v, v);
  const float wu = Dot(w, u);
  const float wv = Dot(w, v);
  // By Cauchy-Schwarz this is at most 0, and it is zero only when u and v are parallel.
  const float determinant = uv * uv - uu * vv;
  if (Unusable(determinant)) return 0.0f;
  const float s1 = (uv * wv - vv * wu) / determinant;
  // s1 and t1 are the hit's coordinates along u and v. The negated forms also reject NaN.
  if (!(s1 >= 0.0f && s1 <= 1.0f)) return 0.0f;
  const float t1 = (uv * wu - uu * wv) / determinant;
  if (!(t1 >= 0.0f && s1 + t1 <= 1.0f)) return 0.0f;
  return t;
}

bool InvertMatrix4(const float in[16], float out[16]) {
  // The inverse of the transpose is the transpose of the inverse, so the
  // column-major array can be inverted as if it were stored by rows.
  double a[4][4];
  // Copying into doubles first is what lets `out` be the same array as `in`.
  for (int i = 0; i < 16; ++i) a[i / 4][i % 4] = in[i];
  // The s values are the 2 x 2 minors of the first two rows and the c values those of the last
  // two. The determinant pairs each s minor with its complementary c minor.
  const double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
  const double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
  const double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
  const double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
  const double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
  const double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
  const double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
  const double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
  const double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
  const double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
  const double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
  const double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
  const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  if (det == 0.0 || std::isnan(det)) {
    // Indices 0, 5, 10 and 15 are the diagonal.
    for (int i = 0; i < 16; ++i) out[i] = i % 5 == 0 ? 1.0f : 0.0f;
    return false;
  }
  const double adjugate[16] = {
      a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3,  -a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3,
      a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3,  -a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3,
      -a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1, a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1,
      -a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1, a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1,
      a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0,  -a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0,
      a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0,  -a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0,
      -a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0, a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0,
      -a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0, a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0};
  // `a` holds all of `in`, so writing `out` cannot spoil the input.
  for (int i = 0; i < 16; ++i) out[i] = static_cast<float>(adjugate[i] / det);
  return true;
}
