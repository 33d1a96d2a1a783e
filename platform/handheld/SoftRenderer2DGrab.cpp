// Sprites taken from the back buffer, and the background put back into it.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/handheld/DrawArea.h"
#include "platform/handheld/SoftRenderer2D.h"

void GrabScreenSprite(SpriteImage& sprite) {
  DrawArea area;
  if (!OpenDrawArea(gDisplay, area)) return;
  ClearForFill(sprite);
  if (!AllocateSprite(sprite, gDisplay.width, gDisplay.height)) return FailOutOfMemory(sprite);
  // Two pixels a word, as the device moves them: the last pixel of an odd
  // count stays 0. Key-coloured screen pixels stay opaque (no row flags).
  const size_t pixels = static_cast<size_t>(gDisplay.width) * gDisplay.height / 2 * 2;
  std::memcpy(sprite.pixels.get(), area.buffer, pixels * sizeof(uint16_t));
}

bool GrabAreaSprite(SpriteImage& sprite, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  DrawArea area;
  if (!OpenDrawArea(gDisplay, area)) return false;
  ClearForFill(sprite);
  // The area reaches right and down from (x0, y0) whatever the corners' order.
  const int64_t width = std::min<int64_t>(std::abs(int64_t{x1} - x0), INT32_MAX);
  const int64_t height = std::min<int64_t>(std::abs(int64_t{y1} - y0), INT32_MAX);
  sprite.width = static_cast<int32_t>(width);
  sprite.height = static_cast<int32_t>(height);
  if (x0 + width < 0 || x0 > area.clipWidth || y0 + height < 0 || y0 > area.clipHeight) return true;
  if (!AllocateSprite(sprite, width, height)) {
    FailOutOfMemory(sprite);
    return true;
  }
  sprite.keyColour = kSpriteKeyColour;
  if (!sprite.HasPixels()) return true;

  // Pixels outside the clip rectangle keep the 0 they were made with.
  const Span columns = VisibleSpan(x0, width, area.clipWidth);
  const Span rows = VisibleSpan(y0, height, area.clipHeight);
  if (columns.Empty()) return true;
  for (int64_t r = rows.first; r < rows.last; ++r) {
    const uint16_t* in = area.At(x0 + columns.first, y0 + r);
    uint16_t* out = sprite.pixels.get() + r * width + columns.first;
    uint8_t keyed = 0;
    for (int64_t c = 0; c < columns.last - columns.first; ++c) {
      out[c] = in[c];
      keyed |= in[c] == kSpriteKeyColour;
    }
    sprite.rowFlags[r] = keyed;
    sprite.hasKey |= keyed;
  }
  return true;
}

void CopyBackgroundToScreen(const SpriteImage& sprite) {
  if (!sprite.HasPixels()) return;
  DrawArea area;
  if (!OpenDrawArea(gDisplay, area)) return;
  const int32_t rows = std::min(sprite.height, gDisplay.height);
  if (sprite.width == gDisplay.width) {
    // One block of two pixels a word: the last pixel of an odd count stays.
    const size_t pixels = static_cast<size_t>(sprite.width) * rows / 2 * 2;
    std::memcpy(area.buffer, sprite.pixels.get(), pixels * sizeof(uint16_t));
    return;
  }
  // A picture of another size covers what it has of the screen.
  const int32_t columns = std::min(sprite.width, gDisplay.width);
  for (int32_t y = 0; y < rows; ++y) {
    std::memcpy(area.buffer + static_cast<int64_t>(y) * gDisplay.width,
                sprite.pixels.get() + static_cast<int64_t>(y) * sprite.width, columns * sizeof(uint16_t));
  }
}
