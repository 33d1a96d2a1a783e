// The mesh as the object slots hold it: a MeshObject whose Build turns the
// packed corners into triangle-list draw vertices, plus the shadow-volume
// data of the mesh.
#pragma once

#include <cstdint>

#include "engine3d/MeshObject.h"

// Shadow-volume edge: the triangle across the edge (-1 when none) and
// whether the edge is on the silhouette.
struct ShadowEdge {
  int32_t neighbour;
  uint8_t silhouette;
};

class MeshObjectX : public MeshObject {
 public:
  MeshObjectX() = default;
  MeshObjectX(MeshObjectX&&) noexcept = default;
  MeshObjectX& operator=(MeshObjectX&&) noexcept = default;

  // Decodes every frame's corners (lists, strips, fans) into its draw list,
  // copies frame 0's into the working list and sets the coloured flag.
  void Build() override;

  // --- Shadow volumes: declared and defined with the draw path. ---
  // Fills the neighbour of every edge of frame 0's triangles, once per mesh.
  void BuildAdjacency();
  // Facing flag of every triangle of `vertices` (frame 0's length) towards
  // the mesh-space light position, and the silhouette flag of every edge.
  void ComputeFacing(const MeshVertex* vertices, const float light[3]);
  // The silhouette extruded to infinity into the stencil (front faces
  // increment, back faces decrement), with near and far caps when asked.
  void DrawShadowVolume(const MeshVertex* vertices, const float light[3], bool caps) const;

  EngineList<ShadowEdge> shadowEdges;
  EngineList<uint8_t> facingFlags;  // one per triangle
  // Texture numbers bound for the mesh when its slot's own-texture flag is
  // set; nothing assigns them, they stay 0.
  int32_t ownTextures[2] = {0, 0};
};
