// A flat grid of `columns` x `rows` unit squares, two triangles a square,
// so that every inner edge is shared by two triangles and every border edge
// is open. Corner (x, y) is corner y x (columns + 1) + x; square (x, y) is
// triangles 2 (y x columns + x) and the one after, meeting on its diagonal.
#pragma once

#include <cstdint>

#include "engine3d/MeshObjectX.h"

inline MeshObjectX GridMesh(int columns, int rows) {
  auto at = [](float x, float y) {
    MeshVertex v{};
    v.x = x, v.y = y;
    return v;
  };
  MeshObjectX mesh;
  mesh.frames.Append(MeshFrame());
  MeshFrame& frame = mesh.frames[0];
  frame.scale[0] = frame.scale[1] = frame.scale[2] = 1.0f;
  frame.corners.Reserve((columns + 1) * (rows + 1));
  frame.drawVertices.Reserve(6 * columns * rows);
  for (int y = 0; y <= rows; ++y)
    for (int x = 0; x <= columns; ++x)
      frame.corners.Append(PackedCorner{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 0, 0, 0, 0});
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) {
      const float x0 = x, y0 = y, x1 = x + 1, y1 = y + 1;
      for (const MeshVertex& v : {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y0), at(x1, y1), at(x0, y1)})
        frame.drawVertices.Append(v);
    }
  return mesh;
}
