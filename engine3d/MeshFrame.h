// One animation frame of a mesh: its corner sequence in float form (the
// input of quantising), as packed corners, and as a built triangle list.
#pragma once

#include "engine3d/EngineList.h"
#include "engine3d/MeshRecords.h"

struct MeshFrame {
  // Markers included; quantising empties it (storage kept).
  EngineList<MeshVertex> sourceVertices;
  // Triangle-list vertices built by MeshObjectX::Build: every three
  // consecutive entries form one triangle.
  EngineList<MeshVertex> drawVertices;
  // Markers included.
  EngineList<PackedCorner> corners;
  // position = (byte - offset) * scale, per axis.
  float offset[3] = {0, 0, 0};
  float scale[3] = {0, 0, 0};
  // Set by MeshObject::ComputeBounds.
  float radius = 0;
  float centre[3] = {0, 0, 0};

  MeshFrame() = default;
  MeshFrame(MeshFrame&&) noexcept = default;
  MeshFrame& operator=(MeshFrame&&) noexcept = default;
  MeshFrame(const MeshFrame& other) { Assign(other); }
  MeshFrame& operator=(const MeshFrame& other) { return Assign(other); }

  // Copies the three lists, the offset and the scale; the bounds are not
  // copied (they are computed once a mesh's frames are complete).
  MeshFrame& Assign(const MeshFrame& other);
  // Decoded mesh-space position of a corner.
  void CornerPosition(const PackedCorner& corner, float out[3]) const;
};
