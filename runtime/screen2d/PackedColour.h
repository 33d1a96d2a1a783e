// Colours of the 2D drawing operations: red | green << 8 | blue << 16, the
// top byte unused.
#pragma once

#include <cstdint>

using PackedColour = uint32_t;

// The colour that loaded sprites treat as transparent and that points, lines,
// rectangles and polygon vertices draw with alpha 0.
inline constexpr PackedColour kKeyColour = 0x8000ff;

constexpr uint8_t RedOf(PackedColour c) { return static_cast<uint8_t>(c); }
constexpr uint8_t GreenOf(PackedColour c) { return static_cast<uint8_t>(c >> 8); }
constexpr uint8_t BlueOf(PackedColour c) { return static_cast<uint8_t>(c >> 16); }
constexpr PackedColour PackColour(uint32_t red, uint32_t green, uint32_t blue) {
  return (red & 255) | (green & 255) << 8 | (blue & 255) << 16;
}
