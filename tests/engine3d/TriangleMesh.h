// A one-frame mesh of triangles in the z = 0 plane, put straight into an
// engine slot for drawing tests on either program.
#pragma once

#include <cstdint>
#include <vector>

#include "engine3d/MeshAuthoring.h"
#include "engine3d/MeshObjectX.h"
#include "engine3d/Rainbows3D.h"

struct Corner {
  float x, y, u, v;
};

// Corner i takes colour colours[i / 3]; the slot is ready to draw.
inline void LoadTriangles(int32_t slot, const std::vector<Corner>& corners,
                          const std::vector<uint32_t>& colours) {
  ObjectSlot& objectSlot = gEngine3D->slots[slot];
  objectSlot.meshes.Free();
  MeshObjectX& mesh = objectSlot.meshes.Append();
  MeshFrame& frame = AddSourceFrame(mesh);
  AddGroupMarker(frame, kGroupList);
  for (size_t i = 0; i < corners.size(); ++i) {
    const Corner& c = corners[i];
    AddSourceVertex(frame, c.x, c.y, 0, c.u, c.v, colours[i / 3]);
  }
  FinishSourceMesh(mesh, false);
  mesh.Build();
  mesh.ComputeBounds();
  objectSlot.loaded = 1;
}
