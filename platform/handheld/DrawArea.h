// What the renderer's drawing operations share: the back buffer as one
// operation sees it, and the sprite arrays' allocation.
#pragma once

#include <cstdint>

#include "platform/handheld/HandheldDisplay.h"
#include "platform/handheld/SpriteImage.h"

// The back buffer with the clip rectangle cut to it, so no drawing can leave
// the buffer whatever the display's clip says.
struct DrawArea {
  uint16_t* buffer;
  int32_t stride;  // pixels per back-buffer row
  int32_t originX, originY;
  int32_t clipWidth, clipHeight;
  int16_t alphaLevel;
  PixelBlend blend;

  uint16_t* At(int64_t x, int64_t y) const {
    return buffer + (originY + y) * stride + (originX + x);
  }
};

// Readies the back buffer for the CPU and describes it; false when the
// display has none.
bool OpenDrawArea(const HandheldDisplay& display, DrawArea& area);

// The visible span [first, last) of `length` items placed at `position` in a
// window of `window` items starting at 0.
struct Span {
  int64_t first, last;
  bool Empty() const { return first >= last; }
};
inline Span VisibleSpan(int64_t position, int64_t length, int64_t window) {
  return {position < 0 ? -position : 0, length < window - position ? length : window - position};
}

// Gives the sprite width x height zeroed pixels and zeroed row flags; a size
// of 0 leaves it without arrays. False when the arrays cannot be had: the
// size fails as an allocation on the device would.
bool AllocateSprite(SpriteImage& sprite, int64_t width, int64_t height);
// Empties a sprite about to be filled anew, deleting its old texture.
void ClearForFill(SpriteImage& sprite);
// The error-log entry and empty sprite of a failed allocation.
void FailOutOfMemory(SpriteImage& sprite);
// Sets the row flags and has-key from the pixels and the key colour.
void MarkKeyRows(SpriteImage& sprite);
