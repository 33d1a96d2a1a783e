// The drawing origin and clip rectangle, and rectangles through the blend.
#include <algorithm>

#include "platform/handheld/DrawArea.h"
#include "platform/handheld/SoftRenderer2D.h"

void SetSurfaceClip(HandheldDisplay& display, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (w < 1 || h < 1) {
    display.originX = 0;
    display.originY = 0;
    display.clipWidth = display.width;
    display.clipHeight = display.height;
    return;
  }
  // The rectangle is cut to the screen, never reaching past it.
  display.originX = std::clamp(x, 0, std::max(display.width, 0));
  display.originY = std::clamp(y, 0, std::max(display.height, 0));
  display.clipWidth = std::min(w, display.width - display.originX);
  display.clipHeight = std::min(h, display.height - display.originY);
}

void ApplyPixelOpRect(HandheldDisplay& display, int32_t x, int32_t y, int32_t w, int32_t h,
                      uint16_t colour) {
  int64_t left = x, top = y, width = w, height = h;
  if (width < 0) left += width, width = -width;
  if (height < 0) top += height, height = -height;
  DrawArea area;
  if (!OpenDrawArea(display, area)) return;
  // Only the part inside the back buffer is visited.
  left += area.originX;
  top += area.originY;
  const int64_t x0 = std::max<int64_t>(left, 0), x1 = std::min<int64_t>(left + width, display.width);
  const int64_t y0 = std::max<int64_t>(top, 0), y1 = std::min<int64_t>(top + height, display.height);
  for (int64_t row = y0; row < y1; ++row) {
    uint16_t* out = area.buffer + row * area.stride;
    for (int64_t column = x0; column < x1; ++column) out[column] = area.blend(out[column], colour);
  }
}
