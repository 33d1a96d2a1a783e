/*
 * Tests one frame of a mesh against an oriented box, a sphere or a ray by carrying the shape into
 * mesh space through MeshSpace rather than moving the triangles. Each test first gets a usable
 * frame from TestedFrame. The box and sphere tests then reject early on bounding spheres, and the
 * ray test does not. The frame's draw list is walked three vertices at a time by AnyTriangle,
 * which hands each triangle to a geometry helper. The ray test visits every triangle and keeps its
 * answer in NearestRayHit.
 */
#include "engine3d/ObjectCollision.h"

#include <cmath>

#include "engine3d/CollisionGeometry.h"

namespace {

Vector3f PositionOf(const MeshVertex& v) { return {v.x, v.y, v.z}; }

// The frame's draw list when it holds at least one triangle, else null.
const MeshFrame* TestedFrame(const MeshObject& mesh, int32_t frame) {
  // A negative or past-the-end index gives null. So does a list of fewer than three vertices,
  // which lets callers read drawVertices[0] without checking.
  if (frame < 0 || frame >= mesh.frames.Count()) return nullptr;
  const MeshFrame& f = mesh.frames[frame];
  return f.drawVertices.Count() >= 3 ? &f : nullptr;
}

Vector3f CentreOf(const MeshFrame& frame) {
  return {frame.centre[0], frame.centre[1], frame.centre[2]};
}

// Calls hit(p0, p1, p2) for each triangle of the draw list in order until it
// answers true.
template <typename Hit>
bool AnyTriangle(const MeshFrame& frame, Hit&& hit) {
  const MeshVertex* v = frame.drawVertices.Items();
  // Integer division drops a trailing partial triangle: 7 vertices make 2 triangles.
  const int32_t triangles = frame.drawVertices.Count() / 3;
  for (int32_t t = 0; t < triangles; ++t) {
    if (hit(PositionOf(v[3 * t]), PositionOf(v[3 * t + 1]), PositionOf(v[3 * t + 2])))
      return true;
  }
  return false;
}

}  // namespace

// Elements 0–2, 4–6 and 8–10 are the first three columns of the column-major matrix, and 12–14 are
// its translation.
MeshSpace::MeshSpace(const float matrix[16])
    : columns_{{matrix[0], matrix[1], matrix[2]},
               {matrix[4], matrix[5], matrix[6]},
               {matrix[8], matrix[9], matrix[10]}},
      translation_{matrix[12], matrix[13], matrix[14]} {}

// The translation comes off before the rotation is undone; the reverse order would rotate T as
// well.
Vector3f MeshSpace::Point(Vector3f p) const { return Direction(p - translation_); }

Vector3f MeshSpace::Direction(Vector3f a) const {
  return {Dot(columns_[0], a), Dot(columns_[1], a), Dot(columns_[2], a)};
}

void NearestRayHit::Add(float distance) {
  if (distance > 0.0f) {
    // Zero marks "none yet", so the first positive distance is always taken; an exact 0 is never
    // recorded.
    if (ahead_ == 0.0f || distance < ahead_) ahead_ = distance;
  } else if (distance < 0.0f) {
    // Keeps the negative value nearest zero: after -3 and -1, behind_ is -1.
    if (behind_ == 0.0f || distance > behind_) behind_ = distance;
  }
}

bool CollideFrameBox(const MeshObject& mesh, int32_t frame, const MeshSpace& transform,
                     Vector3f centre, Vector3f a, Vector3f b, Vector3f c) {
  const MeshFrame* f = TestedFrame(mesh, frame);
  if (f == nullptr) return false;
  const Vector3f o = transform.Point(centre);
  // Bounding spheres: the frame's and the one through the box's corners. A
  // box that reaches into the frame's sphere is never rejected here.
  const Vector3f apart = o - CentreOf(*f);
  // For perpendicular half axes a=(1,0,0), b=(0,2,0), c=(0,0,2), |a+b+c| = 3 is the corner
  // distance.
  const float reach = f->radius + std::sqrt(Dot(a + b + c, a + b + c));
  // Comparing squares avoids a square root; the negated comparison also rejects when either side
  // is NaN.
  if (!(reach * reach >= Dot(apart, apart))) return false;
  // Half axes are directions, so only the rotation applies to them.
  const Vector3f h1 = transform.Direction(a);
  const Vector3f h2 = transform.Direction(b);
  const Vector3f h3 = transform.Direction(c);
  return AnyTriangle(*f, [&](Vector3f p0, Vector3f p1, Vector3f p2) {
    return BoxHitsTriangle(o, h1, h2, h3, p0, p1, p2);
  });
}

bool CollideFrameSphere(const MeshObject& mesh, int32_t frame, const MeshSpace& transform,
                        float radius, Vector3f centre) {
  const MeshFrame* f = TestedFrame(mesh, frame);
  if (f == nullptr) return false;
  const Vector3f o = transform.Point(centre);
  const Vector3f apart = o - CentreOf(*f);
  const float reach = radius + f->radius;
  if (!(reach * reach >= Dot(apart, apart))) return false;
  // Fast accept: the first draw vertex already lies inside the sphere.
  const Vector3f toFirst = o - PositionOf(f->drawVertices[0]);
  if (radius * radius >= Dot(toFirst, toFirst)) return true;
  return AnyTriangle(*f, [&](Vector3f p0, Vector3f p1, Vector3f p2) {
    const Vector3f triangle[3] = {p0, p1, p2};
    return SphereHitsTriangle(triangle, o, 3, radius);
  });
}

float CollideFrameRay(const MeshObject& mesh, int32_t frame, const MeshSpace& transform,
                      Vector3f start, Vector3f direction) {
  const MeshFrame* f = TestedFrame(mesh, frame);
  if (f == nullptr) return 0.0f;
  // s and e are one unit apart along the ray in world space before both go into mesh space.
  const Vector3f u = EngineNormalise(direction);
  const Vector3f s = transform.Point(start);
  const Vector3f e = transform.Point(start + u);
  NearestRayHit nearest;
  AnyTriangle(*f, [&](Vector3f p0, Vector3f p1, Vector3f p2) {
    nearest.Add(RayHitsTriangle(p0, p1, p2, s, e));
    // Answering false keeps AnyTriangle going over every triangle, so the nearest hit in each
    // direction is found.
    return false;
  });
  return nearest.Distance();
}
