/*
 * Checks how sprites are drawn into the back buffer: plain blits clipped by the screen and by the
 * clip rectangle, key-colour transparency with and without a blend, stretched blits, and collision
 * tests between two placed sprites. The fixture's 4 x 3 sprite has opaque pixels that all differ.
 * ExpectBlitAt works out, in 64 bits, the whole screen a blit must leave, so any misplaced or
 * missing pixel fails. Positions reach INT_MIN and INT_MAX to show that the edge arithmetic does
 * not overflow.
 */
#include <climits>

#include "platform/handheld/SoftRenderer2D.h"
#include "tests/platform/handheld/graphics/GraphicsFixture.h"

namespace {

class SpriteDrawTest : public GraphicsTest {
 protected:
  // A 4 x 3 sprite whose pixels all differ: 0x100 + 16 y + x.
  void SetUp() override {
    GraphicsTest::SetUp();
    // 0x100 + 16 y + x never equals kKey, so the whole sprite is opaque.
    std::vector<std::vector<uint16_t>> rows(3, std::vector<uint16_t>(4));
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) rows[y][x] = static_cast<uint16_t>(0x100 + 16 * y + x);
    }
    Fill(sprite_, rows);
  }

  // The screen a blit at (x, y) should leave: sprite pixel (sx, sy) on
  // screen pixel (origin + x + sx, origin + y + sy) where that lies in the
  // clip rectangle, paper elsewhere.
  void ExpectBlitAt(int x, int y, const std::string& what) const {
    for (int sy = 0; sy < kHeight; ++sy) {
      for (int sx = 0; sx < kWidth; ++sx) {
        // u and v are the sprite pixel under screen pixel (sx, sy). 64 bits keep the INT_MIN and
        // INT_MAX positions from overflowing.
        const int64_t u = int64_t{sx} - gDisplay.originX - x, v = int64_t{sy} - gDisplay.originY - y;
        const bool inClip = sx >= gDisplay.originX && sx < gDisplay.originX + gDisplay.clipWidth &&
                            sy >= gDisplay.originY && sy < gDisplay.originY + gDisplay.clipHeight;
        const bool onSprite = u >= 0 && u < 4 && v >= 0 && v < 3;
        // A pixel is drawn only where it lies inside both the clip and the sprite.
        const uint16_t expected = inClip && onSprite ? Pixel(sprite_, u, v) : kPaper;
        ASSERT_EQ(Screen(sx, sy), expected) << what << " at screen " << sx << "," << sy;
      }
    }
  }

  SpriteImage sprite_;
};

TEST_F(SpriteDrawTest, SpritesAreClippedAtEveryEdgeOfTheScreenAndOfTheClipRectangle) {
  // First, sprites cut by each screen edge, just off each edge at -4, 24 and 16, and at the far
  // ends of int. Then, with a 10 x 8 clip at (3, 2): cut on the clip's left and top at (-1, -1),
  // cut on its right and bottom at (8, 6), placed at its corner, and just past its right side at
  // (10, 3).
  const struct {
    int originX, originY, clipWidth, clipHeight;
    int x, y;
  } cases[] = {
      {0, 0, kWidth, kHeight, 5, 6},      {0, 0, kWidth, kHeight, -2, 6},
      {0, 0, kWidth, kHeight, 22, 6},     {0, 0, kWidth, kHeight, 5, -1},
      {0, 0, kWidth, kHeight, 5, 14},     {0, 0, kWidth, kHeight, -3, -2},
      {0, 0, kWidth, kHeight, 23, 15},    {0, 0, kWidth, kHeight, -4, 0},
      {0, 0, kWidth, kHeight, 24, 0},     {0, 0, kWidth, kHeight, 0, 16},
      {0, 0, kWidth, kHeight, INT_MIN, INT_MAX},
      {3, 2, 10, 8, -1, -1},              {3, 2, 10, 8, 8, 6},
      {3, 2, 10, 8, 0, 0},                {3, 2, 10, 8, 10, 3},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh paper buffer.
    UseBackBuffer(kWidth, kHeight);
    gDisplay.originX = c.originX, gDisplay.originY = c.originY;
    gDisplay.clipWidth = c.clipWidth, gDisplay.clipHeight = c.clipHeight;
    BlitSprite(sprite_, c.x, c.y);
    ExpectBlitAt(c.x, c.y, "clip " + std::to_string(c.clipWidth) + " sprite at " + std::to_string(c.x) +
                               "," + std::to_string(c.y));
  }
}

TEST_F(SpriteDrawTest, WideSpritesShowTheirVisibleColumnsAtTheLeftEdgeOrAcrossTheScreen) {
  // A single row of 240 pixels, wider than the fixture's buffer.
  UseBackBuffer(240, 1);
  for (const int width : {50, 300}) {
    std::vector<uint16_t> row(width);
    for (int x = 0; x < width; ++x) row[x] = static_cast<uint16_t>(x + 1);
    SpriteImage wide;
    Fill(wide, {row});
    // Five columns fall off the left, so screen column x shows sprite column x + 5, whose value is
    // x + 6.
    BlitSprite(wide, -5, 0);
    for (int x = 0; x < 240; ++x) {
      // The 50-wide sprite ends at screen column 44; the 300-wide one fills all 240 columns.
      EXPECT_EQ(Screen(x, 0), x + 5 < width ? x + 5 + 1 : kPaper) << width << " wide, column " << x;
    }
  }
}

// Keeps the destination's high byte and the source's low byte, so a blended pixel differs from
// both inputs. With paper 0x2104 and red 0xF800, red blended on paper gives 0x2100.
uint16_t TakeSourceOrFlagged(uint16_t destination, uint16_t source) {
  return static_cast<uint16_t>((destination & 0xFF00) | (source & 0x00FF));
}

TEST_F(SpriteDrawTest, KeyColouredPixelsAreSkippedWhetherCopiedOrBlended) {
  SpriteImage keyed;
  Fill(keyed, {{kKey, kRed, kKey}, {kGreen, kGreen, kGreen}, {kBlue, kKey, kBlue}});
  // Key pixels leave paper; every other pixel is copied unchanged.
  BlitSprite(keyed, 1, 1);
  const std::vector<std::vector<uint16_t>> copied = {
      {kPaper, kRed, kPaper}, {kGreen, kGreen, kGreen}, {kBlue, kPaper, kBlue}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Screen(1 + x, 1 + y), copied[y][x]) << x << "," << y;
  }

  // Any alpha level sends each non-key pixel through the blend.
  UseBackBuffer(kWidth, kHeight);
  gDisplay.alphaLevel = 1;
  gDisplay.blend = TakeSourceOrFlagged;
  BlitSprite(keyed, 1, 1);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      // Key positions are still skipped rather than blended.
      const uint16_t expected = copied[y][x] == kPaper ? kPaper : TakeSourceOrFlagged(kPaper, copied[y][x]);
      EXPECT_EQ(Screen(1 + x, 1 + y), expected) << x << "," << y;
    }
  }
}

TEST_F(SpriteDrawTest, AClipReachingPastTheBackBufferStillDrawsOnlyInsideIt) {
  // A clip far larger than the 24 x 16 buffer.
  gDisplay.clipWidth = 1000;
  gDisplay.clipHeight = 1000;
  SpriteImage bar;
  Solid(bar, 10, 2, kRed);
  // Only columns 20 to 23 of the bottom row fall inside the buffer.
  BlitSprite(bar, 20, kHeight - 1);
  // The stretch runs past the right and bottom of the buffer, so only columns 18 to 23 of the last
  // two rows are drawn.
  StretchBlitSprite(bar, 18, kHeight - 2, 40, kHeight + 30);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool drawn = (x >= 20 && y == kHeight - 1) || (x >= 18 && y >= kHeight - 2);
      EXPECT_EQ(Screen(x, y), drawn ? kRed : kPaper) << x << "," << y;
    }
  }
}

TEST_F(SpriteDrawTest, StretchingCoversRightAndBottomExclusiveInEitherCornerOrder) {
  SpriteImage red;
  Solid(red, 3, 3, kRed);
  StretchBlitSprite(red, 4, 0, 4, 10);  // no width
  StretchBlitSprite(red, 0, 4, 10, 4);  // no height
  // Neither zero-sized stretch drew anything.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(Screen(x, y), kPaper);
  }

  const struct {
    int x0, y0, x1, y1;
  } orders[] = {{0, 0, 10, 10}, {10, 10, 0, 0}, {10, 0, 0, 10}, {0, 10, 10, 0}};
  // Every order of corners covers [0, 10) in both x and y, with the right and bottom edges
  // excluded.
  for (const auto& o : orders) {
    UseBackBuffer(kWidth, kHeight);
    StretchBlitSprite(red, o.x0, o.y0, o.x1, o.y1);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        EXPECT_EQ(Screen(x, y), x < 10 && y < 10 ? kRed : kPaper) << o.x0 << "," << o.y0 << " " << x << "," << y;
      }
    }
  }
}

TEST_F(SpriteDrawTest, StretchedPixelsTakeTheSourcePixelAtOrBeforeTheirScaledPosition) {
  SpriteImage pair;
  // The bottom-right pixel is the key colour, so wherever it is stretched the screen stays paper.
  Fill(pair, {{kRed, kBlue}, {kGreen, kKey}});
  // Stretched column i takes source column i * source width / stretched width, rounded down. For 2
  // columns onto 5, columns 0 to 4 give 0, 0.4, 0.8, 1.2 and 1.6, so the source columns are 0, 0,
  // 0, 1, 1.
  const struct {
    int x0, x1, y0, y1;
    std::vector<uint16_t> topRow;  // screen row y0 from x = 0
    std::vector<uint16_t> lastRow;  // screen row y1 - 1 from x = 0
  } cases[] = {
      // 2 columns onto 5: columns 0, 0, 0, 1, 1; 2 rows onto 3: rows 0, 0, 1.
      {0, 5, 0, 3, {kRed, kRed, kRed, kBlue, kBlue, kPaper}, {kGreen, kGreen, kGreen, kPaper, kPaper, kPaper}},
      // Hanging 3 columns off the left edge: columns 0..7 of 8 take 0,0,0,0,1,1,1,1.
      {-3, 5, 0, 1, {kRed, kBlue, kBlue, kBlue, kBlue, kPaper}, {kRed, kBlue, kBlue, kBlue, kBlue, kPaper}},
      // Shrunk to one pixel: the top-left source pixel.
      {0, 1, 0, 1, {kRed, kPaper}, {kRed, kPaper}},
  };
  for (const auto& c : cases) {
    UseBackBuffer(kWidth, kHeight);
    StretchBlitSprite(pair, c.x0, c.y0, c.x1, c.y1);
    // Only the first and last stretched rows are checked.
    for (size_t x = 0; x < c.topRow.size(); ++x) {
      EXPECT_EQ(Screen(x, c.y0), c.topRow[x]) << c.x0 << ".." << c.x1 << " column " << x;
      EXPECT_EQ(Screen(x, c.y1 - 1), c.lastRow[x]) << c.x0 << ".." << c.x1 << " column " << x;
    }
  }
}

TEST_F(SpriteDrawTest, HugeStretchCornersClipWithoutOverflow) {
  SpriteImage red;
  Solid(red, 2, 2, kRed);
  // INT_MAX - INT_MIN does not fit in an int, yet the clipped result is the whole screen in red.
  StretchBlitSprite(red, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(Screen(x, y), kRed) << x << "," << y;
  }
}

TEST_F(SpriteDrawTest, CollisionsNeedAnOpaquePixelOfEachSpriteOnTheSamePosition) {
  SpriteImage solid, ring, sizeOnly;
  Solid(solid, 3, 3, kRed);
  Fill(ring, {{kBlue, kBlue, kBlue}, {kBlue, kKey, kBlue}, {kBlue, kBlue, kBlue}});
  // A sprite with a size but no pixels.
  sizeOnly.width = 3;
  sizeOnly.height = 3;
  SpriteImage dot;
  Solid(dot, 1, 1, kGreen);
  // Two solids at (0, 0) and (2, 2) overlap only at (2, 2); at (3, 0) or (0, 3) they merely touch.
  // The ring's centre at (1, 1) is key-coloured, so the dot there misses it in either order, while
  // at (2, 1) the dot meets blue. Positions INT_MAX and INT_MIN are far apart and must give 0,
  // although INT_MAX + 3 does not fit in an int.
  const struct {
    const SpriteImage* a;
    int ax, ay;
    const SpriteImage* b;
    int bx, by;
    int expected;
  } cases[] = {
      {&solid, 0, 0, &solid, 2, 2, 1},       // one pixel of overlap
      {&solid, 0, 0, &solid, 3, 0, 0},       // touching at an edge
      {&solid, 0, 0, &solid, 0, 3, 0},
      {&ring, 0, 0, &dot, 1, 1, 0},          // the ring's only pixel there is its key colour
      {&dot, 1, 1, &ring, 0, 0, 0},
      {&ring, 0, 0, &dot, 2, 1, 1},
      {&sizeOnly, 0, 0, &solid, 0, 0, 0},    // a size without pixels collides with nothing
      {&solid, INT_MAX, 0, &solid, INT_MIN, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SpritesCollide(*c.a, c.ax, c.ay, *c.b, c.bx, c.by), c.expected)
        << c.ax << "," << c.ay << " / " << c.bx << "," << c.by;
  }
}

}  // namespace
