/*
 * Gives each drawing operation a bounded view of the back buffer and manages sprite arrays.
 * OpenDrawArea clamps the display's origin and clip into the buffer so that At stays inside it;
 * AllocateSprite bounds sizes before allocating; the remaining helpers keep a sprite's pixels, row
 * flags and has-key state consistent around a fill.
 */
#include "platform/handheld/DrawArea.h"

#include <algorithm>
#include <new>

#include "compat/softgl/SoftGl.h"
#include "runtime/core/ErrorLog.h"

namespace {

// Far beyond any handheld's memory (a 4096 x 4096 sprite); larger sizes,
// including those wrapped or summed from script numbers, fail as the
// device's allocator would.
constexpr int64_t kMaxSpritePixels = int64_t{1} << 24;

}  // namespace

bool OpenDrawArea(const HandheldDisplay& display, DrawArea& area) {
  if (display.backBuffer == nullptr || display.width < 1 || display.height < 1) return false;
  softgl::PrepareCpuDrawing();
  area.buffer = display.backBuffer;
  area.stride = display.width;
  // The origin is clamped first and the clip to what remains: width 240 with originX 300 gives
  // originX 240 and clipWidth 0, so nothing is drawn; a negative clip also becomes 0.
  area.originX = std::clamp(display.originX, 0, display.width);
  area.originY = std::clamp(display.originY, 0, display.height);
  area.clipWidth = std::clamp(display.clipWidth, 0, display.width - area.originX);
  area.clipHeight = std::clamp(display.clipHeight, 0, display.height - area.originY);
  area.alphaLevel = display.alphaLevel;
  area.blend = display.blend;
  return true;
}

bool AllocateSprite(SpriteImage& sprite, int64_t width, int64_t height) {
  // Each side is checked before multiplying, so the product is at most 2^48 and cannot overflow;
  // 8192 x 4096 is 2^25 and fails.
  if (width < 0 || height < 0 || width > kMaxSpritePixels || height > kMaxSpritePixels ||
      width * height > kMaxSpritePixels) {
    return false;
  }
  sprite.width = static_cast<int32_t>(width);
  sprite.height = static_cast<int32_t>(height);
  if (width == 0 || height == 0) return true;
  // The nothrow form makes a failed allocation a false result instead of an exception, and the
  // trailing () zeroes the arrays.
  sprite.pixels.reset(new (std::nothrow) uint16_t[width * height]());
  sprite.rowFlags.reset(new (std::nothrow) uint8_t[height]());
  return sprite.pixels != nullptr && sprite.rowFlags != nullptr;
}

void ClearForFill(SpriteImage& sprite) {
  sprite.DropTexture();
  sprite.Release();
}

void FailOutOfMemory(SpriteImage& sprite) {
  WriteErrorLog("Out of memory");
  sprite.Release();
}

void MarkKeyRows(SpriteImage& sprite) {
  // Cleared first, so a sprite without pixels ends with no key.
  sprite.hasKey = 0;
  if (!sprite.HasPixels()) return;
  for (int32_t y = 0; y < sprite.height; ++y) {
    const uint16_t* row = sprite.pixels.get() + static_cast<int64_t>(y) * sprite.width;
    const bool keyed = std::find(row, row + sprite.width, sprite.keyColour) != row + sprite.width;
    // A row is flagged when the key colour appears in it at least once; has-key collects every
    // row's flag.
    sprite.rowFlags[y] = keyed;
    sprite.hasKey |= keyed;
  }
}
