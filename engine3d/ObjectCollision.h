// Tests of one mesh frame, placed by a transform, against an oriented box, a
// sphere or a ray. Instead of moving the mesh, the shape moves into the
// mesh's own coordinates and meets the triangles of the frame's draw list.
#pragma once

#include <cstdint>

#include "engine3d/MeshObject.h"
#include "engine3d/Vector3f.h"

// World to mesh space for a transform given as a column-major matrix with
// upper-left part R and translation T: a point p becomes Rᵀ (p - T) and a
// vector a becomes Rᵀ a. That inverts translations and rotations; scale
// factors in the transform are not undone.
class MeshSpace {
 public:
  explicit MeshSpace(const float matrix[16]);
  Vector3f Point(Vector3f p) const;
  Vector3f Direction(Vector3f a) const;

 private:
  Vector3f columns_[3];
  Vector3f translation_;
};

// Combines signed ray distances (0 = no hit): the smallest positive one,
// else the negative one nearest 0, else 0.
class NearestRayHit {
 public:
  void Add(float distance);
  float Distance() const { return ahead_ != 0.0f ? ahead_ : behind_; }

 private:
  float ahead_ = 0.0f;
  float behind_ = 0.0f;
};

// A frame index outside the mesh's frames, or a draw list of fewer than 3
// vertices, gives no hit (distance 0). `transform` places the mesh.

// The box with centre `centre` and half axes a, b, c (world space).
bool CollideFrameBox(const MeshObject& mesh, int32_t frame, const MeshSpace& transform,
                     Vector3f centre, Vector3f a, Vector3f b, Vector3f c);
bool CollideFrameSphere(const MeshObject& mesh, int32_t frame, const MeshSpace& transform,
                        float radius, Vector3f centre);
// The signed distance along the ray (direction normalised) to the nearest
// triangle ahead of the start, else the nearest behind it, else 0.
float CollideFrameRay(const MeshObject& mesh, int32_t frame, const MeshSpace& transform,
                      Vector3f start, Vector3f direction);
