// Lines through the blend, pixel by pixel; ties take no minor step, so a
// line's pixels depend on its direction.
#include <set>
#include <utility>

#include "tests/platform/handheld/device/HandheldFixture.h"

namespace {

using Points = std::set<std::pair<int, int>>;

Points LitPixels() {
  Points lit;
  for (int y = 0; y < gDisplay.height; ++y)
    for (int x = 0; x < gDisplay.width; ++x)
      if (gDisplay.backBuffer[y * gDisplay.width + x] != 0) lit.insert({x, y});
  return lit;
}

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
  OpenDisplay(240, 320);
  for (const auto& c : cases) {
    gDisplay.Clear();
    gDisplay.DrawLine(c.x1, c.y1, c.x2, c.y2, 0xFFFF);
    EXPECT_EQ(LitPixels(), c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST_F(HandheldTest, LinesMoveByTheOriginAndBlend) {
  OpenDisplay(240, 320);
  gDisplay.originX = 10;
  gDisplay.originY = 20;
  gDisplay.backBuffer[20 * 240 + 10] = 0x8410;
  gDisplay.SetAlphaMode(128);
  gDisplay.DrawLine(0, 0, 0, 0, 0xFFFF);
  EXPECT_EQ(gDisplay.backBuffer[20 * 240 + 10], 0xFFFF) << "grey plus half of white";
  EXPECT_EQ(LitPixels(), (Points{{10, 20}}));
}

}  // namespace
