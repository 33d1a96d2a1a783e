/*
 * Keeps pixels as blue-green-red bytes, top row first, which Encode passes straight to the BMP
 * writer as a top-down image. Noise hashes integer coordinates and a seed into a repeatable value;
 * SmoothNoise blends those values at lattice points and wraps lattice indices so the pattern
 * tiles. Shade and Mix work on each channel separately.
 */
#include "tools/mkmedia/Picture.h"

#include <algorithm>
#include <cmath>

#include "runtime/screen2d/BmpWriter.h"

Picture::Picture(int width, int height, Colour fill)
    : width_(width), height_(height), bgr_(static_cast<size_t>(width * height) * 3) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) Set(x, y, fill);
}

void Picture::Set(int x, int y, Colour c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &bgr_[(static_cast<size_t>(y) * width_ + x) * 3];
  p[0] = c.blue;
  p[1] = c.green;
  p[2] = c.red;
}

// Unlike Set, this has no bounds check; x and y must lie inside the picture.
Colour Picture::Get(int x, int y) const {
  const uint8_t* p = &bgr_[(static_cast<size_t>(y) * width_ + x) * 3];
  return {p[2], p[1], p[0]};
}

std::vector<uint8_t> Picture::Encode() const {
  return EncodeBmp24(bgr_.data(), width_, height_, width_, /*topDown=*/true);
}

float Noise(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // The low 16 bits divided by 65535 give values from 0 to 1, both ends included.
  return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

float SmoothNoise(int x, int y, int cell, int period, uint32_t seed) {
  // With period 64 and cell 8 there are 8 lattice points per axis; at x = 60, cx is 7 and fx is
  // 0.5, and the neighbour at index 8 wraps to 0, so x = 63 blends into x = 0. The wrap relies on
  // % of non-negative coordinates.
  const int cells = period / cell;
  const int cx = x / cell, cy = y / cell;
  const float fx = static_cast<float>(x % cell) / static_cast<float>(cell);
  const float fy = static_cast<float>(y % cell) / static_cast<float>(cell);
  auto at = [&](int i, int j) { return Noise(i % cells, j % cells, seed); };
  // The smoothstep weight 3f^2 - 2f^3 has zero slope at cell edges, so no creases show between
  // cells.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float top = at(cx, cy) + (at(cx + 1, cy) - at(cx, cy)) * sx;
  const float bottom = at(cx, cy + 1) + (at(cx + 1, cy + 1) - at(cx, cy + 1)) * sx;
  return top + (bottom - top) * sy;
}

Colour Shade(Colour c, float f) {
  auto channel = [f](uint8_t v) {
    // Clamping before the cast stops bright results from wrapping: 200 * 1.5 = 300 becomes 255.
    return static_cast<uint8_t>(std::clamp(static_cast<float>(v) * f, 0.0f, 255.0f));
  };
  return {channel(c.red), channel(c.green), channel(c.blue)};
}

Colour Mix(Colour a, Colour b, float t) {
  auto channel = [t](uint8_t u, uint8_t v) {
    // t = 0 gives a and t = 1 gives b; lround rounds each channel to the nearest value.
    return static_cast<uint8_t>(std::lround(static_cast<float>(u) + (static_cast<float>(v) - u) * t));
  };
  return {channel(a.red, b.red), channel(a.green, b.green), channel(a.blue, b.blue)};
}
