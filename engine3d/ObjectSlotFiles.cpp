// Loading an object file into a slot and saving a slot's mesh.
#include <string>
#include <vector>

#include "engine3d/MeshObjectX.h"
#include "engine3d/ObjectFileNative.h"
#include "engine3d/Rainbows3D.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/files/WholeFileWrite.h"

namespace {

// What a slot takes from a file: a first frame with a corner that is not a
// group marker. All frames repeat the first one's markers.
bool HoldsSomethingToDraw(const MeshObject& mesh) {
  if (mesh.frames.Empty()) return false;
  for (const PackedCorner& corner : mesh.frames[0].corners)
    if (corner.colourIndex < mesh.palette.Count() && !IsSpecialColour(mesh.palette[corner.colourIndex]))
      return true;
  return false;
}

// The file image of the mesh, when a load would take it back: it holds
// something to draw and the load's own decoder reads it within its bounds.
bool LoadableImage(const MeshObject& mesh, std::vector<uint8_t>& image) {
  if (!HoldsSomethingToDraw(mesh)) return false;
  image = EncodeNativeObject(mesh);
  MeshObject readBack;
  return DecodeNativeObject(image.data(), image.size(), readBack);
}

}  // namespace

bool Rainbows3D::LoadObjectFile(int32_t slot, const char* path) {
  ObjectSlot* objectSlot = Slot(slot);
  if (objectSlot == nullptr) return false;
  objectSlot->meshes.Free();
  objectSlot->loaded = 0;
  objectSlot->ownTexture = 0;
  objectSlot->meshes.Reserve(0);
  MeshObjectX& mesh = objectSlot->meshes.Append();
  if (!mesh.LoadFile(path)) return false;
  if (!HoldsSomethingToDraw(mesh)) {
    mesh.Clear(true);
    return false;
  }
  objectSlot->loaded = 1;
  mesh.Build();
  mesh.ComputeBounds();
  return true;
}

bool Rainbows3D::SaveObjectFile(const char* path, int32_t slot) {
  const ObjectSlot* objectSlot = Slot(slot);
  // A file that no load accepts (no object, nothing to draw, or more than a
  // load takes) is not written: the save fails and says so.
  std::vector<uint8_t> image;
  if (objectSlot == nullptr || objectSlot->meshes.Count() == 0 || !LoadableImage(objectSlot->meshes[0], image)) {
    WriteErrorLog((std::string("# save refused: ") + (path != nullptr ? path : "null")).c_str());
    return false;
  }
  // The old file stays whole when the new one cannot be written completely.
  return SaveWholeFile(path, image.data(), image.size());
}
