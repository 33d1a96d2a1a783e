// Drawing a sprite at its own size, and pixel-exact collisions.
#include <algorithm>
#include <cstring>

#include "platform/handheld/DrawArea.h"
#include "platform/handheld/SoftRenderer2D.h"

namespace {

// The count is in pixels and becomes bytes here. The source is sprite memory and the target is the
// back buffer, so the two runs are separate.
void CopyRun(uint16_t* out, const uint16_t* in, int64_t count) {
  std::memcpy(out, in, count * sizeof(uint16_t));
}

// A select rather than a skipped store, in blocks of 8 pixels of separate
// arrays, so that the compiler turns each block into vector operations.
void CopyKeyedRun(uint16_t* __restrict out, const uint16_t* __restrict in, int64_t count, uint16_t key) {
  // Take a count of 13: one block of 8 runs first, then the tail loop does the last 5 pixels one
  // at a time.
  int64_t i = 0;
  for (; i + 8 <= count; i += 8) {
    for (int k = 0; k < 8; ++k) out[i + k] = in[i + k] != key ? in[i + k] : out[i + k];
  }
  for (; i < count; ++i) out[i] = in[i] != key ? in[i] : out[i];
}

// The blend needs the destination pixel, so each non-key pixel calls it, whether or not its row is
// flagged.
void BlendKeyedRun(uint16_t* out, const uint16_t* in, int64_t count, uint16_t key, PixelBlend blend) {
  for (int64_t i = 0; i < count; ++i) {
    if (in[i] != key) out[i] = blend(out[i], in[i]);
  }
}

}  // namespace

void BlitSprite(const SpriteImage& sprite, int32_t x, int32_t y) {
  if (!sprite.HasPixels()) return;
  DrawArea area;
  if (!OpenDrawArea(gDisplay, area)) return;
  // The columns and rows of the sprite that land inside the clip; the offsets are relative to the
  // sprite's own corner.
  const Span columns = VisibleSpan(x, sprite.width, area.clipWidth);
  const Span rows = VisibleSpan(y, sprite.height, area.clipHeight);
  if (columns.Empty() || rows.Empty()) return;
  const int64_t count = columns.last - columns.first;
  for (int64_t row = rows.first; row < rows.last; ++row) {
    const uint16_t* in = sprite.pixels.get() + row * sprite.width + columns.first;
    uint16_t* out = area.At(x + columns.first, y + row);
    // Any nonzero alpha level sends every row through the blend, ahead of the row flags.
    if (area.alphaLevel != 0) {
      BlendKeyedRun(out, in, count, sprite.keyColour, area.blend);
    } else if (sprite.hasKey && sprite.rowFlags[row]) {
      CopyKeyedRun(out, in, count, sprite.keyColour);
    } else {
      CopyRun(out, in, count);
    }
  }
}

// The overlap is worked out in 64 bits so that position plus size cannot overflow. For a at x 0
// with width 10 and b at x 5 with width 10, the columns checked are 5 to 9. Sprites that do not
// overlap never enter the loops and give 0.
int SpritesCollide(const SpriteImage& a, int32_t ax, int32_t ay, const SpriteImage& b, int32_t bx,
                   int32_t by) {
  if (!a.HasPixels() || !b.HasPixels()) return 0;
  const int64_t left = std::max(ax, bx);
  const int64_t right = std::min(int64_t{ax} + a.width, int64_t{bx} + b.width);
  const int64_t top = std::max(ay, by);
  const int64_t bottom = std::min(int64_t{ay} + a.height, int64_t{by} + b.height);
  for (int64_t x = left; x < right; ++x) {
    for (int64_t y = top; y < bottom; ++y) {
      // Each sprite is indexed from its own corner, so the same screen point reads different
      // offsets in a and b.
      if (a.pixels[(y - ay) * a.width + (x - ax)] != a.keyColour &&
          b.pixels[(y - by) * b.width + (x - bx)] != b.keyColour) {
        return 1;
      }
    }
  }
  return 0;
}
