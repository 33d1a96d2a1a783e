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
  // (seam: the shadow-volume member functions go here)

  EngineList<ShadowEdge> shadowEdges;
  EngineList<uint8_t> facingFlags;  // one per triangle
  // Texture numbers bound for the mesh when its slot's own-texture flag is
  // set; nothing assigns them, they stay 0.
  int32_t ownTextures[2] = {0, 0};
};
