// Collision tests of an object slot at one animation frame, placed by the
// engine's current transform stack, against a box, a sphere or a ray.
#pragma once

#include <cstdint>

#include "engine3d/Vector3f.h"

class Rainbows3D;

// Hit at the first mesh of the slot that hits. Slots outside 0..4095 and
// frames outside a mesh's frames give no hit.
bool CollideBox(const Rainbows3D& engine, int32_t slot, int32_t frame, Vector3f centre, Vector3f a,
                Vector3f b, Vector3f c);
bool CollideSphere(const Rainbows3D& engine, int32_t slot, int32_t frame, float radius,
                   Vector3f centre);
// The meshes' distances combined: the smallest positive one, else the
// negative one nearest 0, else 0.
float CollideRay(const Rainbows3D& engine, int32_t slot, int32_t frame, Vector3f start,
                 Vector3f direction);
