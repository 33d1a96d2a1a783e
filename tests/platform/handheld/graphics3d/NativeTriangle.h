// A native object file written byte by byte: one frame of one triangle. Both
// builds must read it to the same corners and write those corners back to
// the same bytes, so that object files move freely between them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine3d/MeshObject.h"

namespace nativetriangle {

struct CornerBytes {
  uint8_t x, y, z, normalIndex, colourIndex;
};

inline constexpr CornerBytes kCorners[3] = {
    {10, 20, 30, 5, 0}, {40, 50, 60, 6, 0}, {70, 80, 90, 7, 0}};

inline std::vector<uint8_t> FileBytes() {
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
  };
  u32(0x00C6B317);                   // magic
  u32(0x851EB852), u32(0x3FF051EB);  // 1.02 as a double
  u32(1), u32(1), u32(3);            // frames, palette, texture coordinates
  u32(0x00336699);                   // the palette
  // Texture coordinates (0, 0), (1, 0), (0.5, 1).
  for (uint32_t uv : {0u, 0u, 0x3F800000u, 0u, 0x3F000000u, 0x3F800000u}) u32(uv);
  u32(3);                                      // corners of frame 0
  for (int i = 0; i < 3; ++i) u32(0);           // offset 0, 0, 0
  for (int i = 0; i < 3; ++i) u32(0x3F800000);  // scale 1, 1, 1
  for (const CornerBytes& c : kCorners)
    for (uint8_t b : {c.x, c.y, c.z, c.normalIndex, c.colourIndex}) out.push_back(b);
  return out;
}

// The corners of the loaded mesh, as the test framework compares them.
inline std::vector<std::vector<int>> CornersOf(const MeshObject& mesh) {
  std::vector<std::vector<int>> corners;
  if (mesh.frames.Empty()) return corners;
  for (const PackedCorner& c : mesh.frames[0].corners)
    corners.push_back({c.x, c.y, c.z, c.normalIndex, c.colourIndex});
  return corners;
}

inline std::vector<std::vector<int>> ExpectedCorners() {
  std::vector<std::vector<int>> corners;
  for (const CornerBytes& c : kCorners)
    corners.push_back({c.x, c.y, c.z, c.normalIndex, c.colourIndex});
  return corners;
}

}  // namespace nativetriangle
