// Building an object slot's mesh at run time: vertices with texture
// coordinates and colours in triangle-strip (or list, or fan) groups, then
// quantised, given normals, built for drawing and bounded like a loaded mesh.
// One object is built at a time.
#pragma once

#include <cstdint>

class Rainbows3D;
struct MeshFrame;

// Group types: 0 triangle list, 2 triangle fan, any other value a strip.
inline constexpr int32_t kBuildList = 0;
inline constexpr int32_t kBuildStrip = 1;
inline constexpr int32_t kBuildFan = 2;

class ObjectBuilder {
 public:
  // Empties the slot, gives it one mesh with one empty frame (not loaded)
  // and opens its first group. A slot outside 0..4095 ends any build instead.
  void BeginObject(Rainbows3D& engine, int32_t slot, int32_t groupType);
  // Starts a new group in the object being built.
  void NewStripGroup(Rainbows3D& engine, int32_t groupType);
  // Appends a vertex; colours 0xFFFFFFFD..0xFFFFFFFF act as group markers,
  // and 0xFFFFFFFC (white, no group kind) as a marker walked like a fan.
  void AddObjectVertex(Rainbows3D& engine, float x, float y, float z, float u, float v,
                       uint32_t colour);
  // Marks the slot loaded and turns its vertices into a drawable mesh (an
  // empty one when fewer than three were given, markers counted, or when a
  // position or texture coordinate, or the span of a coordinate, is not a
  // finite float).
  void EndObject(Rainbows3D& engine);
  // A white cube of the given edge length around the origin as one strip.
  void BuildCube(Rainbows3D& engine, int32_t slot, float edge);

  // The slot being built, -1 when none.
  int32_t BuildingSlot() const { return buildingSlot_; }

 private:
  // The frame receiving vertices, or null when nothing is being built.
  MeshFrame* BuildingFrame(Rainbows3D& engine);

  int32_t buildingSlot_ = -1;
};

// The runtime's builder, used by the object-building commands.
extern ObjectBuilder gObjectBuilder;
