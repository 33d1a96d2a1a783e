// Pixel-exact overlap of two sprites from their alpha masks.
#pragma once

#include <cstdint>

struct CollisionSprite {
  // One alpha byte per texel, rows `rowLength` apart; row 0 is the bottom
  // line of the picture, as in the texture.
  const uint8_t* mask;
  int32_t rowLength;
  int32_t width, height;  // image size
  int32_t x, y;           // screen position of the top-left pixel
};

// True when, inside the overlap of the two rectangles, some pixel is not
// fully transparent in `a` and fully opaque in `b`. Rectangles that only
// touch at an edge do not overlap. The pictures are compared as drawn: the
// screen row of picture line l reads mask row height - 1 - l.
bool MasksCollide(const CollisionSprite& a, const CollisionSprite& b);
