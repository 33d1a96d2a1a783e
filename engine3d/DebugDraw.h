// Debug drawing in the current modelview matrix: wire spheres, wire boxes and
// the coordinate axes (points and lines are Rainbows3D::DrawPoint and
// DrawLine). Each sets its colour with colour material, leaves colour
// material off and the GL colour as its description says, and keeps the
// matrix it found; the wire shapes leave the line width 1 and blending off.
#pragma once

#include <cstdint>

#include "engine3d/Vector3f.h"

class Rainbows3D;

// 80 line loops: the icosahedron's faces subdivided once onto the sphere.
// The GL colour ends white.
void DrawWireSphere(Vector3f centre, float radius, uint32_t colour, int16_t width);
// Line loops of the sphere triangle u1 u2 u3 (unit vectors) subdivided
// `depth` times, at centre + radius · u.
void DrawSubdividedTriangle(Vector3f centre, float radius, Vector3f u1, Vector3f u2, Vector3f u3,
                            int32_t depth);
// The 12 edges of the box with corners centre ± u ± v ± w. The GL colour
// ends white.
void DrawWireBox(Vector3f centre, Vector3f u, Vector3f v, Vector3f w, uint32_t colour,
                 int16_t width);
// Red, green and blue arrows of length 20 along x, y and z at (x, y, z) in
// the camera's saved view, whatever the transform stack and current matrix
// hold. The GL colour ends blue.
void DrawCoordinateAxes(const Rainbows3D& engine, float x, float y, float z);
// glBegin of a group code's primitive: fan, strip or list; nothing (and no
// glBegin) for any other value, and then false.
bool BeginGroupPrimitive(uint32_t code);
