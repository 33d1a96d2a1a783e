// Free functions on 3D vectors for collision tests: where a line meets a
// plane, whether a point lies inside a polygon, how a sphere lies against a
// plane, the closest point of a segment, and the hit tests of a segment, a
// sphere, an oriented box and a ray against polygons and triangles. All
// arithmetic is 32-bit float. Polygons are `count` points (at least 3) whose
// plane is taken from the first three.
#pragma once

#include <cstdint>

#include "engine3d/Vector3f.h"

// The point where the line through s and e meets the plane n . x + d = 0;
// s itself when the line runs parallel to the plane.
Vector3f LinePlanePoint(Vector3f n, float d, Vector3f s, Vector3f e);

// Angle-sum test: the angles that the polygon's edges subtend at p add up to
// (nearly) a full turn only when p lies inside the polygon, in its plane.
bool PointInPolygon(Vector3f p, const Vector3f* q, int32_t count);

// The segment s-e has its ends strictly on opposite sides of the polygon's
// plane and crosses it inside the polygon.
bool SegmentHitsPolygon(const Vector3f* q, Vector3f s, Vector3f e, int32_t count);

// Where a sphere of radius r at o lies against the plane through q with
// normal n (not normalised here): 1 it cuts the plane, 2 it is in front,
// 0 behind (also when the signed distance equals r exactly). The signed
// distance n . o - n . q goes to `distance`.
int ClassifySpherePlane(Vector3f o, Vector3f n, Vector3f q, float r, float& distance);

// The point of the segment a-b closest to p.
Vector3f ClosestPointOnSegment(Vector3f a, Vector3f b, Vector3f p);

// Some edge of the polygon passes closer than r to o.
bool SphereTouchesEdges(Vector3f o, const Vector3f* q, int32_t count, float r);

// The sphere of radius r at o cuts the polygon's plane (merely touching it
// is no hit) and its centre projects inside the polygon or an edge passes
// closer than r to the centre.
bool SphereHitsTriangle(const Vector3f* q, Vector3f o, int32_t count, float r);

// Separating-axis test of the box with centre o and half axes h1, h2, h3
// (from the centre to the middles of three adjacent faces, any lengths)
// against the triangle p0 p1 p2. Touching counts as overlap.
bool BoxHitsTriangle(Vector3f o, Vector3f h1, Vector3f h2, Vector3f h3, Vector3f p0, Vector3f p1,
                     Vector3f p2);

// The parameter t of the hit of the ray from s through e with the triangle,
// the hit lying at s + (e - s) t: negative for a triangle behind s, 0 when
// there is no hit (a degenerate triangle, a ray parallel to it, or a zero or
// NaN determinant). Points on the edges hit.
float RayHitsTriangle(Vector3f p0, Vector3f p1, Vector3f p2, Vector3f s, Vector3f e);

// The inverse of a column-major 4 x 4 matrix by cofactors. A singular matrix
// (determinant 0 or NaN) gives the identity and false. in and out may be the
// same matrix.
bool InvertMatrix4(const float in[16], float out[16]);
