/*
 * Builds a slot's single mesh from vertices supplied one call at a time through the global
 * builder. BeginObject empties the slot and opens a frame. NewStripGroup and AddObjectVertex
 * append markers and vertices to it, and EndObject turns the frame into a drawable mesh. Between
 * BeginObject and EndObject only buildingSlot_ links the calls, so vertex calls outside that span
 * are silently dropped.
 */
#include "engine3d/ObjectBuilder.h"

#include <cmath>

#include "engine3d/MeshAuthoring.h"
#include "engine3d/MeshObjectX.h"
#include "engine3d/Rainbows3D.h"

ObjectBuilder gObjectBuilder;

namespace {

// Unknown group types fall back to strips.
uint32_t GroupCode(int32_t groupType) {
  if (groupType == kBuildList) return kGroupList;
  if (groupType == kBuildFan) return kGroupFan;
  return kGroupStrip;
}

// The cube's corners, and their order as one strip of 14 triangles (some of
// them degenerate).
void AddCubeStrip(ObjectBuilder& builder, Rainbows3D& engine, float h) {
  const float corners[8][3] = {{-h, -h, -h}, {h, -h, -h}, {-h, h, -h}, {h, h, -h},
                               {h, h, h},    {h, -h, h},  {-h, h, h},  {-h, -h, h}};
  // Sixteen corners in one strip make 14 triangles that cover the six faces.
  static constexpr uint8_t kOrder[16] = {5, 7, 4, 6, 3, 4, 1, 5, 0, 7, 2, 0, 3, 1, 2, 6};
  for (uint8_t c : kOrder)
    builder.AddObjectVertex(engine, corners[c][0], corners[c][1], corners[c][2], 0, 0, 0xFFFFFF);
}

// Positions and texture coordinates that a saved file can hold; markers
// carry none.
bool SourceValuesFinite(const MeshFrame& frame) {
  for (const MeshVertex& s : frame.sourceVertices) {
    // Marker vertices are skipped, since their positions and texture coordinates are never saved.
    if (IsSpecialColour(s.packedColour)) continue;
    for (float value : {s.x, s.y, s.z, s.u, s.v})
      if (!std::isfinite(value)) return false;
  }
  return true;
}

}  // namespace

MeshFrame* ObjectBuilder::BuildingFrame(Rainbows3D& engine) {
  // Null when no build is open (Slot gives null) or the slot has no mesh, so the vertex and group
  // calls do nothing.
  ObjectSlot* slot = engine.Slot(buildingSlot_);
  if (slot == nullptr || slot->meshes.Count() == 0) return nullptr;
  MeshObjectX& mesh = slot->meshes[0];
  return mesh.frames.Empty() ? nullptr : &mesh.frames[0];
}

void ObjectBuilder::BeginObject(Rainbows3D& engine, int32_t slot, int32_t groupType) {
  ObjectSlot* objectSlot = engine.Slot(slot);
  if (objectSlot == nullptr) {
    buildingSlot_ = -1;
    return;
  }
  // The previous meshes' GL objects are released here, before the slot is reused.
  objectSlot->meshes.Free();
  objectSlot->loaded = 0;
  objectSlot->ownTexture = 0;
  // Reserve(0) guarantees room for one mesh.
  objectSlot->meshes.Reserve(0);
  AddSourceFrame(objectSlot->meshes.Append());
  buildingSlot_ = slot;
  // Opening the first group adds a marker corner, which the count check in EndObject includes.
  NewStripGroup(engine, groupType);
}

void ObjectBuilder::NewStripGroup(Rainbows3D& engine, int32_t groupType) {
  if (MeshFrame* frame = BuildingFrame(engine)) AddGroupMarker(*frame, GroupCode(groupType));
}

void ObjectBuilder::AddObjectVertex(Rainbows3D& engine, float x, float y, float z, float u,
                                    float v, uint32_t colour) {
  if (MeshFrame* frame = BuildingFrame(engine)) AddSourceVertex(*frame, x, y, z, u, v, colour);
}

void ObjectBuilder::EndObject(Rainbows3D& engine) {
  ObjectSlot* slot = engine.Slot(buildingSlot_);
  // Cleared before any early return, so a failed end still closes the build.
  buildingSlot_ = -1;
  if (slot == nullptr) return;
  slot->loaded = 1;
  slot->ownTexture = 0;
  if (slot->meshes.Count() == 0) return;
  MeshObjectX& mesh = slot->meshes[0];
  // Too little for a triangle, or values that no file or draw can hold
  // (NaN, infinities, or a span too wide for the float scale): an empty mesh
  // that draws nothing.
  if (mesh.frames.Empty() || mesh.frames[0].sourceVertices.Count() <= 2 ||
      !SourceValuesFinite(mesh.frames[0])) {
    mesh.Release(false);
    return;
  }
  mesh.QuantiseFrames();
  // Very large coordinate spans can give an infinite scale even when every value is finite.
  if (!mesh.QuantisationFinite()) {
    mesh.Release(false);
    return;
  }
  // Normal mode 1 gives flat normals and 2 smooth ones; any other mode leaves the normal indices
  // as quantised.
  if (engine.normalMode == 1)
    mesh.ComputeNormals(true, false, false);
  else if (engine.normalMode == 2)
    mesh.ComputeNormals(true, true, false);
  // This Build also covers the cases where ComputeNormals was not called, so the draw list is
  // always made here.
  mesh.Build();
  // Bounds come after Build because they are taken from the draw-list positions.
  mesh.ComputeBounds();
}

void ObjectBuilder::BuildCube(Rainbows3D& engine, int32_t slot, float edge) {
  BeginObject(engine, slot, kBuildStrip);
  // Half the edge is used: an edge of 2 puts the corners at ±1.
  AddCubeStrip(*this, engine, edge / 2);
  EndObject(engine);
}
