// A picture being painted: 24-bit pixels, row 0 at the top, saved as a BMP.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Colour {
  uint8_t red = 0, green = 0, blue = 0;
};

// The colour the sprite loader makes transparent (packed 0x8000ff).
inline constexpr Colour kSpriteKey{255, 0, 128};

class Picture {
 public:
  Picture(int width, int height, Colour fill);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Points outside the picture are ignored.
  void Set(int x, int y, Colour c);
  Colour Get(int x, int y) const;
  // The picture as a 24-bit BMP file.
  std::vector<uint8_t> Encode() const;

 private:
  int width_, height_;
  std::vector<uint8_t> bgr_;  // blue, green, red per pixel, top row first
};

// A repeatable pseudo-random value in 0..1 for a point and a seed.
float Noise(int x, int y, uint32_t seed);
// Value noise that wraps every `period` pixels, smooth between cells `cell`
// pixels apart.
float SmoothNoise(int x, int y, int cell, int period, uint32_t seed);
// c scaled by f (0..2), clamped.
Colour Shade(Colour c, float f);
Colour Mix(Colour a, Colour b, float t);
