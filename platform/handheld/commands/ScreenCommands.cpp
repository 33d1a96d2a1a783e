// The alpha mode, pixels, lines, rectangles and the whole screen.
#include <algorithm>

#include "platform/handheld/BmpFile.h"
#include "platform/handheld/SoftRenderer2D.h"
#include "platform/handheld/commands/Background.h"
#include "platform/handheld/commands/Commands2D.h"
#include "platform/handheld/commands/CommandNumbers.h"

namespace {

// Far beyond any screen, and small enough that differences of two such
// corners fit an int32.
constexpr int32_t kFarthestCorner = 1 << 29;

int32_t NearCorner(Number value) { return std::clamp(ToInt(value), -kFarthestCorner, kFarthestCorner); }

}  // namespace

void SetAlphaMode(Number value) {
  // The level is a 16-bit number: large values wrap round, and a wrapped
  // negative level mixes.
  gDisplay.SetAlphaMode(static_cast<int16_t>(ToInt(value * 255)));
}

void SetPixelCommand(Number x, Number y, Number colour) {
  ApplyPixelOpRect(gDisplay, ToInt(x), ToInt(y), 1, 1, Rgb565FromColour(colour));
}

void DrawLineCommand(Number x1, Number y1, Number x2, Number y2, Number colour) {
  gDisplay.DrawLine(ToInt(x1), ToInt(y1), ToInt(x2), ToInt(y2), Rgb565FromColour(colour));
}

void FillRectCommand(Number x1, Number y1, Number x2, Number y2, Number colour) {
  // The sizes go through unsorted: reversed corners give a negative size,
  // which covers only what lies strictly between them. Corners far off the
  // screen are brought nearer first, so that no size leaves the int32 range.
  const int32_t left = NearCorner(x1), top = NearCorner(y1);
  const int32_t width = NearCorner(x2) - left + 1;
  const int32_t height = NearCorner(y2) - top + 1;
  ApplyPixelOpRect(gDisplay, left, top, width, height, Rgb565FromColour(colour));
}

void ClearScreenCommand() {
  BackgroundSprite.Release();
  gDisplay.Clear();
}

Number SaveScreenCommand(const StringValue& name) {
  SpriteImage screen;
  GrabScreenSprite(screen);
  return static_cast<Number>(SaveBitmapFile(screen, name.CStr()));
}
