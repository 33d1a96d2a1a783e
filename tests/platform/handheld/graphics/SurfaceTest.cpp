/*
 * Checks SetSurfaceClip, which sets the display's origin and clip size within the surface, and
 * ApplyPixelOpRect, which runs the blend over a rectangle of the back buffer. AddOne adds 1 to
 * each destination pixel it is given. A covered pixel therefore ends at paper + 1, and a pixel
 * visited twice would show more. Extreme sizes check that the rectangle is cut to the buffer
 * before it is walked.
 */
#include <climits>

#include "platform/handheld/SoftRenderer2D.h"
#include "tests/HangGuard.h"
#include "tests/platform/handheld/graphics/GraphicsFixture.h"

namespace {

using SurfaceTest = GraphicsTest;

TEST_F(SurfaceTest, TheClipRectangleIsCutToTheSurface) {
  // On a 240 x 320 surface, the origin is held between 0 and the surface size and the clip is
  // shortened to what is left: x 200 with width 100 leaves 40. A zero or negative width or height
  // selects the whole surface instead.
  const struct {
    int x, y, w, h;
    int originX, originY, clipWidth, clipHeight;
  } cases[] = {
      {-10, -10, 100, 100, 0, 0, 100, 100},
      {200, 300, 100, 100, 200, 300, 40, 20},
      {10, 20, 0, 50, 0, 0, 240, 320},
      {10, 20, 50, -1, 0, 0, 240, 320},
      {10, 20, 30, 40, 10, 20, 30, 40},
      {500, 600, 10, 10, 240, 320, 0, 0},
      {INT_MAX, INT_MIN, INT_MAX, INT_MAX, 240, 0, 0, 320},
  };
  UseBackBuffer(240, 320);
  for (const auto& c : cases) {
    // A different clip is set first, so a case that changed nothing would fail.
    SetSurfaceClip(gDisplay, 7, 7, 7, 7);
    SetSurfaceClip(gDisplay, c.x, c.y, c.w, c.h);
    EXPECT_EQ(gDisplay.originX, c.originX) << c.x << "," << c.y;
    EXPECT_EQ(gDisplay.originY, c.originY) << c.x << "," << c.y;
    EXPECT_EQ(gDisplay.clipWidth, c.clipWidth) << c.x << "," << c.y;
    EXPECT_EQ(gDisplay.clipHeight, c.clipHeight) << c.x << "," << c.y;
  }
}

uint16_t AddOne(uint16_t destination, uint16_t source) {
  return static_cast<uint16_t>(destination + 1 + (source & 0));
}

TEST_F(SurfaceTest, APixelOperationCoversItsRectangleInsideTheWholeBackBuffer) {
  // A negative width or height reaches left or up from x or y: x 10 with width -5 covers columns 5
  // to 9.
  const struct {
    int originX, originY;
    int x, y, w, h;
    int left, top, right, bottom;  // expected, right and bottom exclusive
  } cases[] = {
      {0, 0, 10, 10, -5, 3, 5, 10, 10, 13},
      {0, 0, 20, 12, 10, 10, 20, 12, kWidth, kHeight},  // past the right and bottom
      {0, 0, 3, 4, 2, -6, 3, 0, 5, 4},                    // up from y = 4, off the top
      {2, 3, -4, -4, 3, 3, 0, 0, 1, 2},                   // moved by the origin, clip ignored
      {0, 0, INT_MIN, 0, INT_MIN, 1, 0, 0, 0, 0},         // a width that cannot be negated in 32 bits
  };
  for (const auto& c : cases) {
    UseBackBuffer(kWidth, kHeight);
    gDisplay.originX = c.originX, gDisplay.originY = c.originY;
    // A 1 x 1 clip, which the operation must ignore.
    gDisplay.clipWidth = 1, gDisplay.clipHeight = 1;
    gDisplay.alphaLevel = 1;
    gDisplay.blend = AddOne;
    ApplyPixelOpRect(gDisplay, c.x, c.y, c.w, c.h, kRed);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        ASSERT_EQ(Screen(x, y), inside ? kPaper + 1 : kPaper) << c.x << "," << c.y << ": " << x << "," << y;
      }
    }
  }
}

TEST_F(SurfaceTest, AHugePixelOperationVisitsOnlyTheBackBuffer) {
  gDisplay.blend = AddOne;
  // Walking every position of the rectangle, even without drawing, would
  // take 4 x 10^18 steps: a hang.
  HangGuard guard;
  guard.Step("a pixel operation over 2 x 10^9 square");
  // Each back-buffer pixel must go through the blend exactly once.
  ApplyPixelOpRect(gDisplay, -1000000000, -1000000000, 2000000000, 2000000000, kRed);
  for (const uint16_t pixel : screen_) ASSERT_EQ(pixel, kPaper + 1);
}

}  // namespace
