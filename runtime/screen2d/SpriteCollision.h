// Pixel-exact overlap of two sprites from their alpha masks.
#pragma once

#include <cstdint>

struct CollisionSprite {
  const uint8_t* mask;  // one alpha byte per texel, rows `rowLength` apart
  int32_t rowLength;
  int32_t width, height;  // image size
  int32_t x, y;           // screen position of the top-left pixel
};

// True when, inside the overlap of the two rectangles, some pixel is not
// fully transparent in `a` and fully opaque in `b`. Rectangles that only
// touch at an edge do not overlap. Row (screen y - sprite y) of each mask is
// read for a screen row.
bool MasksCollide(const CollisionSprite& a, const CollisionSprite& b);
