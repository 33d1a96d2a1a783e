// The RGB565 pattern the test program draws, and its colour as shown: each
// channel widened to 8 bits by repeating its top bits.
#pragma once

#include <cstdint>

inline uint16_t TestPatternPixel(uint32_t x, uint32_t y) {
  return static_cast<uint16_t>((((x * 7 + y) & 31) << 11) | (((x + y * 3) & 63) << 5) | ((x ^ y) & 31));
}

inline uint32_t ShownRgb(uint16_t pixel) {
  uint32_t r = pixel >> 11, g = (pixel >> 5) & 63, b = pixel & 31;
  return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}
