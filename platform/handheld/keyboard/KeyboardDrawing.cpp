#include "platform/handheld/keyboard/KeyboardDrawing.h"

#include "platform/handheld/HandheldDisplay.h"
#include "platform/handheld/SoftRenderer2D.h"
#include "platform/handheld/commands/Commands2D.h"
#include "runtime/core/NumberConvert.h"

namespace {

// Corners are truncated each on its own, so neighbouring keys keep the gaps
// their float positions give.
void FillCorners(float left, float top, float right, float bottom, uint16_t colour) {
  const int32_t x = ToInt(left);
  const int32_t y = ToInt(top);
  ApplyPixelOpRect(gDisplay, x, y, ToInt(right) - x + 1, ToInt(bottom) - y + 1, colour);
}

// A key's border and, one pixel in, its face, both to the same far corner.
void DrawKeyFace(float x0, float y0, float right, float bottom) {
  FillCorners(x0, y0, right, bottom, kKeyBorder);
  FillCorners(x0 + 1, y0 + 1, right, bottom, kKeyFace);
}

}  // namespace

void DrawKeys(const KeyboardGeometry& g, StringArray& labels, const SpecialKeyLabels& special) {
  const float top = g.top;
  const float kw = g.keyWidth;
  const float rh = g.rowHeight;
  FillCorners(0, top, g.screenWidth, top + g.keyboardHeight, kKeyboardBackground);

  for (int32_t column = 0; column < kKeyColumns; ++column) {
    for (int32_t row = 0; row < kKeyRows; ++row) {
      const float x0 = static_cast<float>(column) * kw + static_cast<float>(row) * kw * 0.5f;
      const float y0 = top + static_cast<float>(row) * rh;
      DrawKeyFace(x0, y0, x0 + kw - 2, y0 + rh - 2);
      PrintText(labels.At(static_cast<Number>(column), static_cast<Number>(row)), x0 + g.labelOffsetX,
                y0 + g.labelOffsetY);
    }
  }

  float x0 = 0;
  float y0 = top + 3 * rh;
  DrawKeyFace(x0, y0, x0 + 1.5f * kw - 2, y0 + rh - 2);
  PrintText(special.shift, x0 + g.labelOffsetX + 0.5f * kw, y0 + g.labelOffsetY);

  // OK covers the last key of rows 1 and 2: first its part in row 2, then
  // the wider part in row 1 over it.
  x0 = 10.5f * kw;
  y0 = top + rh;
  FillCorners(x0 + 0.5f * kw, y0 + rh - 2, x0 + 2 * kw - 2, y0 + 2 * rh - 2, kKeyBorder);
  FillCorners(x0 + 0.5f * kw + 1, y0 + rh - 1, x0 + 2 * kw - 2, y0 + 2 * rh - 2, kKeyFace);
  DrawKeyFace(x0, y0, x0 + 2 * kw - 2, y0 + rh - 2);
  PrintText(special.ok, x0 + g.labelOffsetX, y0 + g.labelOffsetY);

  x0 = 11 * kw;
  y0 = top;
  DrawKeyFace(x0, y0, x0 + 1.5f * kw - 2, y0 + rh - 2);
  PrintText(special.backspace, x0 + g.labelOffsetX, y0 + g.labelOffsetY);

  // Space has no label.
  x0 = 0;
  y0 = top + 2 * rh;
  DrawKeyFace(x0, y0, x0 + kw - 2, y0 + rh - 2);
}

void DrawPenMarker(float x, float y) { FillCorners(x - 4, y - 4, x + 4, y + 4, kPenMarker); }
