// Meshes for the collision tests: a closed cube as a triangle list.
#pragma once

#include "engine3d/MeshAuthoring.h"
#include "engine3d/MeshObjectX.h"

// The cube with corners (+-h, +-h, +-h) as 12 triangles, built for drawing
// and bounded. Every face is wound clockwise seen from outside, the way the
// engine's front faces are, so that (P0 - P1) x (P2 - P1) points outward.
inline void AddClosedCube(MeshObjectX& mesh, float h) {
  MeshFrame& frame = AddSourceFrame(mesh);
  AddGroupMarker(frame, kGroupList);
  // Each face: its outward axis and two in-face axes a, b with b x a outward.
  const float faces[6][3][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
  const float square[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  for (const auto& face : faces) {
    for (const auto& corner : square) {
      float p[3];
      for (int k = 0; k < 3; ++k)
        p[k] = h * (face[0][k] + corner[0] * face[1][k] + corner[1] * face[2][k]);
      AddSourceVertex(frame, p[0], p[1], p[2], 0, 0, 0xFFFFFF);
    }
  }
  mesh.QuantiseFrames();
  mesh.Build();
  mesh.ComputeBounds();
}
