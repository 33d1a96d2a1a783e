// Lines through the blend, pixel by pixel; ties take no minor step, so a
// line's pixels depend on its direction.
#include <set>
#include <utility>

#include "tests/platform/handheld/device/HandheldFixture.h"

namespace {

using Points = std::set<std::pair<int, int>>;

// Scans the whole back buffer row by row at index y * width + x and keeps each nonzero pixel as
// (x, y), so a line drawn in colour 0 would show no pixels at all.
Points LitPixels() {
  Points lit;
  for (int y = 0; y < gDisplay.height; ++y)
    for (int x = 0; x < gDisplay.width; ++x)
      if (gDisplay.backBuffer[y * gDisplay.width + x] != 0) lit.insert({x, y});
  return lit;
}

// The rule is traced on (0,0) to (4,2): major 4, minor 2, error starts at 0, so (1,0) is plotted
// before the first y step; walked back from (4,2), the same tie gives (3,2) and (1,1), so a line's
// pixels depend on its direction.
TEST_F(HandheldTest, LinesPlotTheStatedPixels) {
  const struct {
    int x1, y1, x2, y2;
    Points expected;
  } cases[] = {
      {5, 5, 5, 5, {{5, 5}}},
      {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {4, 2, 0, 0, {{4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}}},
      {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {2, 0, 2, 2, {{2, 0}, {2, 1}, {2, 2}}},
      {3, 4, 0, 4, {{0, 4}, {1, 4}, {2, 4}, {3, 4}}},
      {-2, 0, 1, 0, {{0, 0}, {1, 0}}},
      {238, 318, 241, 321, {{238, 318}, {239, 319}}},
  };
  // Width 240 and height 320, so the last case is cut at x 239 and y 319, and the case starting at
  // x = -2 loses its first two pixels.
  OpenDisplay(240, 320);
  for (const auto& c : cases) {
    // Each case starts from a cleared buffer, so the lit set holds only this line's pixels.
    gDisplay.Clear();
    gDisplay.DrawLine(c.x1, c.y1, c.x2, c.y2, 0xFFFF);
    EXPECT_EQ(LitPixels(), c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

// The line rule walked step by step over every pixel, on the screen or not.
Points WalkedLine(int x1, int y1, int x2, int y2, int width, int height) {
  Points lit;
  // Widened to long so that far endpoints and the doubled error terms below cannot overflow int.
  const long dx = labs(long(x2) - x1), dy = labs(long(y2) - y1);
  const long sx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0, sy = y2 > y1 ? 1 : y2 < y1 ? -1 : 0;
  // When dx equals dy, y is the major axis; error then starts at major and stays positive, so a
  // diagonal takes a minor step on every pixel.
  const bool xMajor = dy < dx;
  const long major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  // A minor step is taken only while error is above 0, so an exact tie (error 0) takes none.
  long x = x1, y = y1, error = 2 * minor - major;
  // Walks major + 1 pixels, so both endpoints are included.
  for (long i = 0; i <= major; ++i) {
    // Every step is walked, but only pixels on the screen are kept, which makes this the reference
    // for the clipped drawer.
    if (x >= 0 && y >= 0 && x < width && y < height) lit.insert({int(x), int(y)});
    if (error > 0) {
      (xMajor ? y : x) += xMajor ? sy : sx;
      error += 2 * minor - 2 * major;
    } else {
      error += 2 * minor;
    }
    (xMajor ? x : y) += xMajor ? sx : sy;
  }
  return lit;
}

// Lines reaching far off the screen light the same pixels as when walked
// from end to end, in every direction and from either end.
TEST_F(HandheldTest, FarLinesMatchTheWalkedRule) {
  const struct {
    int x1, y1, x2, y2;
  } cases[] = {
      {-100000, -33333, 100000, 33350},  {100000, 33350, -100000, -33333}, {-70001, 250, 300, -12},
      {5, -250000, 17, 250000},          {17, 250000, 5, -250000},         {-99999, -99999, 99999, 99999},
      {-99999, 100001, 99999, -99997},   {120, -5, 120, 400000},           {-300000, 7, 300000, 7},
      {-300000, -1, 300000, 1},          {300, 330, 400000, 400010},       {-50000, 160, -40000, 161},
  };
  OpenDisplay(240, 320);
  for (const auto& c : cases) {
    gDisplay.Clear();
    gDisplay.DrawLine(c.x1, c.y1, c.x2, c.y2, 0xFFFF);
    // Ends far off the screen must light exactly the on-screen part of the full walk, whichever
    // end the line starts from.
    EXPECT_EQ(LitPixels(), WalkedLine(c.x1, c.y1, c.x2, c.y2, 240, 320))
        << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST_F(HandheldTest, LinesMoveByTheOriginAndBlend) {
  OpenDisplay(240, 320);
  gDisplay.originX = 10;
  gDisplay.originY = 20;
  // The target pixel is set first, so the blend has something to mix with.
  gDisplay.backBuffer[20 * 240 + 10] = 0x8410;
  gDisplay.SetAlphaMode(128);
  gDisplay.DrawLine(0, 0, 0, 0, 0xFFFF);
  // At alpha 128 the test expects full white, 0xFFFF, on this pixel.
  EXPECT_EQ(gDisplay.backBuffer[20 * 240 + 10], 0xFFFF) << "grey plus half of white";
  // The point (0,0) lands at the origin (10,20) and lights nothing else.
  EXPECT_EQ(LitPixels(), (Points{{10, 20}}));
}

}  // namespace
