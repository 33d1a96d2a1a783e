// Colours, pixels, rectangles, the alpha level and sprite drawing through
// the commands, on a small back buffer.
#include <algorithm>
#include <set>
#include <utility>

#include "platform/handheld/SoftRenderer2D.h"
#include "platform/handheld/commands/Commands2D.h"
#include "tests/platform/handheld/commands/CommandsFixture.h"

namespace {

using DrawCommandsTest = CommandsTest;

// A colour number is red | green << 8 | blue << 16; RGB565 keeps the top
// bits of each channel, and a negative number is colour 0.
TEST_F(DrawCommandsTest, ColoursBecomeRgb565ByTheirTopBits) {
  const struct {
    Number colour;
    uint16_t pixel;
  } cases[] = {
      {255.0f * 65536, 0x001F},          // blue alone
      {255, 0xF800},                     // red alone
      {255.0f * 256, 0x07E0},            // green alone
      {255 + 128.0f * 65536, 0xF810},    // the images' key colour draws like any other
      {0x123456, 0x51A2},                // red 0x56, green 0x34, blue 0x12
      {-5, 0x0000},
  };
  for (const auto& c : cases) {
    SetPixelCommand(3, 4, c.colour);
    EXPECT_EQ(Screen(3, 4), c.pixel) << c.colour;
    FillRectCommand(5, 6, 5, 6, c.colour);
    EXPECT_EQ(Screen(5, 6), c.pixel) << c.colour;
  }
}

// A pixel is moved by the drawing origin and may lie outside the clip, but
// never outside the back buffer.
TEST_F(DrawCommandsTest, PixelFollowsTheOriginAndStaysInTheBackBuffer) {
  gDisplay.originX = 5;
  gDisplay.originY = 2;
  gDisplay.clipWidth = 3;
  gDisplay.clipHeight = 3;
  SetPixelCommand(1.9f, 1, 255);
  SetPixelCommand(10, 0, 255);
  SetPixelCommand(19, 0, 255);   // column 24: past the buffer
  SetPixelCommand(-6, 0, 255);   // column -1
  std::vector<std::pair<int, int>> inked;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x)
      if (Screen(x, y) != kPaper) inked.emplace_back(x, y);
  EXPECT_EQ(inked, (std::vector<std::pair<int, int>>{{15, 2}, {6, 3}}));
}

// Corners are inclusive while they are in order; reversed corners give a
// negative size, which covers only what lies strictly between them.
TEST_F(DrawCommandsTest, FillRectCoversItsCorners) {
  const struct {
    Number x1, y1, x2, y2;
    std::set<std::pair<int, int>> filled;
  } cases[] = {
      {10, 10, 12, 11, {{10, 10}, {11, 10}, {12, 10}, {10, 11}, {11, 11}, {12, 11}}},
      {12, 10, 10, 11, {{11, 10}, {11, 11}}},
      {11, 10, 10, 10, {}},
      {10.7f, 3.2f, 11.9f, 3.9f, {{10, 3}, {11, 3}}},
  };
  for (const auto& c : cases) {
    UseBackBuffer(kWidth, kHeight);
    FillRectCommand(c.x1, c.y1, c.x2, c.y2, 255);
    std::set<std::pair<int, int>> filled;
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x)
        if (Screen(x, y) == kRed) filled.emplace(x, y);
    EXPECT_EQ(filled, c.filled) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

// Sizes from huge corners saturate instead of wrapping to nothing, and only
// the screen is visited.
TEST_F(DrawCommandsTest, FillRectWithHugeCornersFillsTheScreen) {
  for (const Number far : {1e9f, 3e9f}) {
    UseBackBuffer(kWidth, kHeight);
    FillRectCommand(-far, -far, far, far, 255);
    EXPECT_EQ(InkedColumns(0).size(), static_cast<size_t>(kWidth)) << far;
    EXPECT_EQ(InkedRows(kWidth - 1).size(), static_cast<size_t>(kHeight)) << far;
  }
}

// The level is value x 255 as a 16-bit number: 200 x 255 wraps to a
// negative level, which mixes.
TEST_F(DrawCommandsTest, AlphaModeLevelIsAWrapping16BitNumber) {
  const struct {
    Number value;
    int16_t level;
  } cases[] = {{0.5f, 127}, {-1, -255}, {0, 0}, {1, 255}, {200, -14536}};
  for (const auto& c : cases) {
    SetAlphaMode(c.value);
    EXPECT_EQ(gDisplay.alphaLevel, c.level) << c.value;
  }
}

TEST_F(DrawCommandsTest, LineUsesTheColourConversion) {
  DrawLineCommand(0, 1, 3.9f, 1, 255.0f * 65536);
  EXPECT_EQ(InkedColumns(1), Range(0, 3));
  EXPECT_EQ(Screen(2, 1), kBlue);
}

// An end far beyond the screen is held at the 32-bit limit before the
// viewport's origin moves it: the line still runs to the screen's edge.
TEST_F(DrawCommandsTest, LineToAFarEndRunsToTheEdgeInsideAViewport) {
  const struct {
    Number x1, y1, x2, y2;
    bool row;  // a row of pixels, else a column
    int32_t at, first, last;
  } cases[] = {
      {10, 10, 1e10f, 10, true, 15, 15, 239},
      {1e10f, 10, 10, 10, true, 15, 15, 239},
      {-1e10f, 10, 10, 10, true, 15, 0, 15},
      {10, 10, 10, 1e10f, false, 15, 15, 319},
  };
  for (const auto& c : cases) {
    UseBackBuffer(240, 320);
    SetSurfaceClip(gDisplay, 5, 5, 100, 100);
    DrawLineCommand(c.x1, c.y1, c.x2, c.y2, 0xFFFFFF);
    EXPECT_EQ(c.row ? InkedColumns(c.at) : InkedRows(c.at), Range(c.first, c.last))
        << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

// Positions truncate toward zero: 10.9 is column 10 and -0.5 column 0.
TEST_F(DrawCommandsTest, SpritePositionsTruncate) {
  Solid(SpriteImages[0], 2, 1, kRed);
  DrawSpriteCommand(0, 10.9f, 1);
  DrawSpriteCommand(0, -0.5f, 2);
  EXPECT_EQ(InkedColumns(1), Range(10, 11));
  EXPECT_EQ(InkedColumns(2), Range(0, 1));
}

TEST_F(DrawCommandsTest, StretchedSpriteRunsToTheTruncatedFarCorner) {
  Solid(SpriteImages[0], 2, 2, kRed);
  DrawStretchedSpriteCommand(0, 2.5f, 3.5f, 4.9f, 2);  // to (7.4, 5.5)
  EXPECT_EQ(InkedColumns(3), Range(2, 6));
  EXPECT_EQ(InkedRows(4), Range(3, 4));
}

// The zoomed box keeps the sprite's centre; negative factors zoom by their size.
TEST_F(DrawCommandsTest, ZoomedSpriteKeepsItsCentre) {
  const struct {
    Number factorX, factorY;
    std::vector<int32_t> columns, rows;
  } cases[] = {
      {2, 2, Range(8, 15), Range(9, 12)},
      {-2, -2, Range(8, 15), Range(9, 12)},
      {0.5f, 0.5f, Range(11, 12), Range(10, 10)},
  };
  for (const auto& c : cases) {
    UseBackBuffer(kWidth, kHeight);
    Solid(SpriteImages[0], 4, 2, kRed);
    DrawZoomedSpriteCommand(0, 10, 10, c.factorX, c.factorY);
    EXPECT_EQ(InkedColumns(c.rows.front()), c.columns) << c.factorX;
    EXPECT_EQ(InkedRows(c.columns.front()), c.rows) << c.factorX;
  }
}

// A box whose right edge lies past the int32 range ends there: it must not
// wrap round to a negative edge that drags the sprite across the screen.
TEST_F(DrawCommandsTest, ZoomedBoxPastTheIntRangeDrawsNothing) {
  Solid(SpriteImages[0], 4, 1, kRed);
  DrawZoomedSpriteCommand(0, 1.5e9f, 0, 5e8f, 1);  // from 5e8 to 2.5e9
  EXPECT_TRUE(ScreenIsPaper());
}

// The turned square is drawn so that the sprite stays where it was; with an
// odd difference of sides it lands one pixel right (3 x 2: side 4).
TEST_F(DrawCommandsTest, RotatedSpriteStaysInPlace) {
  Solid(SpriteImages[0], 3, 2, kRed);
  DrawRotatedSpriteCommand(0, 5, 5, 0);
  EXPECT_EQ(InkedColumns(5), Range(6, 8));
  EXPECT_EQ(InkedRows(7), Range(5, 6));
}

// The turned and zoomed square keeps the sprite's centre, as the zoomed
// sprite does: a 10 x 10 sprite (square side 14) zoomed twice at (20, 15)
// covers the 20 x 20 pixels from (15, 10).
TEST_F(DrawCommandsTest, RotatedScaledSpriteKeepsItsCentre) {
  UseBackBuffer(64, 48);
  Solid(SpriteImages[0], 10, 10, kRed);
  DrawRotatedScaledSpriteCommand(0, 20, 15, 0, 2);
  EXPECT_EQ(InkedColumns(20), Range(15, 34));
  EXPECT_EQ(InkedRows(25), Range(10, 29));
}

TEST_F(DrawCommandsTest, CollisionOfTwoSprites) {
  Solid(SpriteImages[1], 2, 2, kRed);
  Solid(SpriteImages[2], 2, 2, kBlue);
  EXPECT_EQ(SpriteCollisionCommand(1, 0, 0, 2, 1.9f, 1), 1);
  EXPECT_EQ(SpriteCollisionCommand(1, 0, 0, 2, 2, 0), 0);
}

// Numbers outside 0..4095 reach no sprite, not even one they would reach
// by wrapping (4096 and -4096 would give sprite 0).
TEST_F(DrawCommandsTest, SpriteNumbersOutsideTheTableReachNothing) {
  Solid(SpriteImages[0], 2, 2, kRed);
  Solid(SpriteImages[4095], 2, 2, kRed);
  for (const Number n : {4096.0f, -4096.0f, -1.0f, 1e9f, -1e9f}) {
    DrawSpriteCommand(n, 0, 0);
    DrawStretchedSpriteCommand(n, 0, 0, 4, 4);
    DrawZoomedSpriteCommand(n, 0, 0, 2, 2);
    DrawRotatedSpriteCommand(n, 0, 0, 30);
    DrawRotatedScaledSpriteCommand(n, 0, 0, 30, 2);
    EXPECT_TRUE(ScreenIsPaper()) << n;
    Number width = -1, height = -1;
    SpriteSizeCommand(n, width, height);
    EXPECT_EQ(width, 0) << n;
    EXPECT_EQ(height, 0) << n;
    EXPECT_EQ(SpriteCollisionCommand(n, 0, 0, 0, 0, 0), 0) << n;
    EXPECT_EQ(SpriteCollisionCommand(0, 0, 0, n, 0, 0), 0) << n;
  }
}

}  // namespace
