// Loading an object file into a slot and saving a slot's mesh.
#include "engine3d/MeshObjectX.h"
#include "engine3d/Rainbows3D.h"

bool Rainbows3D::LoadObjectFile(int32_t slot, const char* path) {
  ObjectSlot* objectSlot = Slot(slot);
  if (objectSlot == nullptr) return false;
  objectSlot->meshes.Free();
  objectSlot->loaded = 0;
  objectSlot->ownTexture = 0;
  objectSlot->meshes.Reserve(0);
  MeshObjectX& mesh = objectSlot->meshes.Append();
  if (!mesh.LoadFile(path)) return false;
  if (mesh.frames.Empty() || mesh.frames[0].corners.Empty()) return false;
  objectSlot->loaded = 1;
  mesh.Build();
  mesh.ComputeBounds();
  return true;
}

bool Rainbows3D::SaveObjectFile(const char* path, int32_t slot) {
  const ObjectSlot* objectSlot = Slot(slot);
  if (objectSlot == nullptr || objectSlot->meshes.Count() == 0) return false;
  // A mesh without corners (an emptied or refused object) would make a file
  // that no load accepts: nothing is written and the save fails.
  const MeshObjectX& mesh = objectSlot->meshes[0];
  if (mesh.frames.Empty() || mesh.frames[0].corners.Empty()) return false;
  return mesh.SaveFile(path);
}
