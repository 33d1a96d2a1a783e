/*
 * Lets a whole object slot use the per-mesh collision tests of ObjectCollision. AnyMesh checks the
 * slot number, builds one MeshSpace from the transform stack, and runs a test on each of the
 * slot's meshes in order. The box and sphere tests stop at the first mesh that hits. The ray test
 * visits every mesh and collects their distances in NearestRayHit.
 */
#include "engine3d/EngineCollision.h"

#include "engine3d/MeshObjectX.h"
#include "engine3d/ObjectCollision.h"
#include "engine3d/Rainbows3D.h"

namespace {

// The transform stack alone, as it places the next object drawn.
MeshSpace StackSpace(const Rainbows3D& engine) {
  return MeshSpace(TransformStackMatrix(engine.transforms, engine.transformDepth).m);
}

const ObjectSlot* SlotOf(const Rainbows3D& engine, int32_t slot) {
  // A slot outside 0..kObjectSlotCount-1 gives null, and AnyMesh then reports no hit without
  // building the space.
  return slot >= 0 && slot < kObjectSlotCount ? &engine.slots[slot] : nullptr;
}

template <typename Hit>
bool AnyMesh(const Rainbows3D& engine, int32_t slot, Hit&& hit) {
  const ObjectSlot* objectSlot = SlotOf(engine, slot);
  if (objectSlot == nullptr) return false;
  // The space is built once per call and shared by all meshes.
  const MeshSpace space = StackSpace(engine);
  for (int32_t i = 0; i < objectSlot->meshes.Count(); ++i)
    if (hit(objectSlot->meshes[i], space)) return true;
  return false;
}

}  // namespace

bool CollideBox(const Rainbows3D& engine, int32_t slot, int32_t frame, Vector3f centre, Vector3f a,
                Vector3f b, Vector3f c) {
  return AnyMesh(engine, slot, [&](const MeshObjectX& mesh, const MeshSpace& space) {
    return CollideFrameBox(mesh, frame, space, centre, a, b, c);
  });
}

bool CollideSphere(const Rainbows3D& engine, int32_t slot, int32_t frame, float radius,
                   Vector3f centre) {
  return AnyMesh(engine, slot, [&](const MeshObjectX& mesh, const MeshSpace& space) {
    return CollideFrameSphere(mesh, frame, space, radius, centre);
  });
}

float CollideRay(const Rainbows3D& engine, int32_t slot, int32_t frame, Vector3f start,
                 Vector3f direction) {
  NearestRayHit nearest;
  AnyMesh(engine, slot, [&](const MeshObjectX& mesh, const MeshSpace& space) {
    nearest.Add(CollideFrameRay(mesh, frame, space, start, direction));
    // Always returns false so AnyMesh never stops early, and every mesh's distance reaches
    // NearestRayHit.
    return false;
  });
  return nearest.Distance();
}
