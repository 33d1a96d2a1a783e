// Building blocks for the game's meshes: unit shapes made once as textured,
// coloured triangles wound the way the engine takes as front-facing, then
// placed into each animation frame by an affine map. A map with a positive
// determinant keeps the winding, so every frame lists the same corners in
// the same order and frames blend vertex by vertex.
#pragma once

#include <cstdint>
#include <vector>

#include "engine3d/MeshFrame.h"

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(Vec3 a, float s);
Vec3 Lerp(Vec3 a, Vec3 b, float t);

// Packed colour: red | green << 8 | blue << 16.
constexpr uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) {
  return red | green << 8 | blue << 16;
}

struct ShapeCorner {
  Vec3 position;
  float u, v;  // v counts down from the picture's top
  uint32_t colour;
};

// A list of triangles (three corners each) in a shape's own space.
using Shape = std::vector<ShapeCorner>;

// Texture placement of a unit sphere: u from u0 to u1 around it, v from v0
// at the top to v1 at the bottom.
struct TextureWindow {
  float u0, u1, v0, v1;
};

// A sphere of radius 1 around the origin, in `rings` bands of `segments`.
Shape UnitSphere(int rings, int segments, uint32_t colour, TextureWindow texture);

// An axis-aligned box with texture coordinates that repeat `unitsPerRepeat`
// apart across every face (so textures keep their size on long faces).
Shape Box(Vec3 low, Vec3 high, uint32_t colour, float unitsPerRepeat);

// An affine map: columns x, y, z and a translation.
struct Placement {
  Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  Vec3 at;
  Vec3 Apply(Vec3 p) const { return at + x * p.x + y * p.y + z * p.z; }
};

// An ellipsoid with the given radii around `centre`.
Placement Ellipsoid(Vec3 centre, Vec3 radii);
// An ellipsoid stretched from `from` to `to`, `radius` thick; `side` is a
// direction the limb never points along, which fixes its roll from frame to
// frame.
Placement Limb(Vec3 from, Vec3 to, float radius, Vec3 side);

// Appends the shape's triangles, placed, to a frame (group marker first when
// `startGroup`).
void EmitShape(MeshFrame& frame, const Shape& shape, const Placement& placement);
void StartTriangleList(MeshFrame& frame);
