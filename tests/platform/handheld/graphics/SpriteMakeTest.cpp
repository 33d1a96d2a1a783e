/*
 * Checks the operations that build or reshape sprites: cutting one from a 24-bit picture, loading
 * one from a device BMP, rotating into a square, transposing, copying, and looking up records by
 * number in the sprite and font tables. Each test expects the width, height, pixels, key colour,
 * has-key and per-row key flags to agree with one another. Small sprites of named pixels A to F
 * and K keep each expected layout readable.
 */
#include <array>
#include <cmath>

#include "platform/handheld/SoftRenderer2D.h"
#include "tests/platform/handheld/graphics/GraphicsFixture.h"

namespace {

using SpriteMakeTest = GraphicsTest;

// A picture from blue, green, red triples, rows given top-down.
BitmapImage Picture(const std::vector<std::vector<std::array<uint8_t, 3>>>& rows) {
  BitmapImage image;
  image.height = static_cast<int32_t>(rows.size());
  image.width = static_cast<int32_t>(rows[0].size());
  image.pixels.reset(new uint8_t[image.width * image.height * 3]);
  for (int32_t y = 0; y < image.height; ++y) {
    // The top row goes last, as a BMP stores it.
    uint8_t* stored = image.pixels.get() + (image.height - 1 - y) * image.width * 3;
    for (int32_t x = 0; x < image.width; ++x) {
      for (int c = 0; c < 3; ++c) stored[x * 3 + c] = rows[y][x][c];
    }
  }
  return image;
}

TEST_F(SpriteMakeTest, CutPixelsBecomeRgb565ByTruncationAndTheKeyColourMarksItsRows) {
  // Truncation keeps the top 5, 6 and 5 bits of red, green and blue. For example, {3, 130, 200}
  // gives blue 0, green 130 >> 2 = 32 and red 200 >> 3 = 25, which is 0xCC00. {135, 3, 255} lands
  // on kKey just as {128, 0, 255} does.
  const struct {
    std::array<uint8_t, 3> bgr;
    uint16_t rgb565;
  } colours[] = {
      {{0, 0, 255}, 0xF800},   {{128, 0, 255}, 0xF810}, {{135, 3, 255}, 0xF810},
      {{7, 3, 7}, 0x0000},     {{8, 8, 8}, 0x0841},     {{255, 255, 255}, 0xFFFF},
      {{255, 0, 0}, 0x001F},   {{0, 255, 0}, 0x07E0},   {{3, 130, 200}, 0xCC00},
  };
  std::vector<std::array<uint8_t, 3>> top, bottom;
  // The bottom row is {1, 2, 3} throughout, which truncates to 0.
  for (const auto& c : colours) top.push_back(c.bgr), bottom.push_back({1, 2, 3});
  const BitmapImage image = Picture({top, bottom});

  SpriteImage sprite;
  // With no rectangle the whole picture is used; the fourth argument becomes the option.
  MakeSpriteFromBitmap(sprite, image, nullptr, 1, kKey);
  ASSERT_TRUE(sprite.HasPixels());
  ASSERT_EQ(sprite.width, static_cast<int32_t>(std::size(colours)));
  ASSERT_EQ(sprite.height, 2);
  for (size_t i = 0; i < std::size(colours); ++i) EXPECT_EQ(Pixel(sprite, i, 0), colours[i].rgb565) << i;
  EXPECT_EQ(Pixel(sprite, 0, 1), 0);
  EXPECT_EQ(sprite.hasKey, 1);
  // Row 0 holds two key pixels and row 1 holds none.
  EXPECT_EQ(sprite.rowFlags[0], 1);
  EXPECT_EQ(sprite.rowFlags[1], 0);
  EXPECT_EQ(sprite.option, 1);

  // A rectangle past the picture is cut to it; one without the key colour
  // leaves has-key 0.
  const SpriteRect rect{5, 0, 40, 40};
  // From column 5 of 9, only 4 columns remain: colours 5 to 8, none of them kKey.
  MakeSpriteFromBitmap(sprite, image, &rect, 0, kKey);
  EXPECT_EQ(sprite.width, 4);
  EXPECT_EQ(sprite.height, 2);
  EXPECT_EQ(Pixel(sprite, 0, 0), 0xFFFF);
  EXPECT_EQ(sprite.hasKey, 0);
}

TEST_F(SpriteMakeTest, ALoadedSpriteTakesTheKeyColourAndAMissingFileEmptiesIt) {
  // 2 x 1 pixels at 24 bits is 6 bytes, padded to 8 to fill the 4-byte row.
  Bytes b = BmpHeaders({2, 1, 24}, 8);
  b.Raw({128, 0, 255, 0, 0, 255, 0, 0});
  WriteDeviceFile("s.bmp", b.data);
  SpriteImage sprite;
  // Loading sets the key colour to kKey, replacing this 0.
  sprite.keyColour = 0;
  LoadSpriteImage(sprite, "\\s.bmp", nullptr, 1);
  ASSERT_TRUE(sprite.HasPixels());
  EXPECT_EQ(sprite.keyColour, kKey);
  EXPECT_EQ(Pixel(sprite, 0, 0), kKey);
  EXPECT_EQ(Pixel(sprite, 1, 0), kRed);
  EXPECT_EQ(sprite.hasKey, 1);
  // A missing file leaves the sprite empty rather than as it was.
  LoadSpriteImage(sprite, "\\missing.bmp", nullptr, 1);
  EXPECT_FALSE(sprite.HasPixels());
  EXPECT_EQ(sprite.width, 0);
}

// Source pixels A..F of a 3 x 2 sprite, K the key colour.
constexpr uint16_t A = 1, B = 2, C = 3, D = 4, E = 5, F = 6, K = kKey;

TEST_F(SpriteMakeTest, AThreeByTwoSpriteTurnsIntoAFourPixelSquareAtZeroAndNinetyDegrees) {
  SpriteImage source;
  Fill(source, {{A, B, C}, {D, E, F}});
  const struct {
    float degrees;
    std::vector<std::vector<uint16_t>> expected;
  } cases[] = {
      // Unturned, one pixel in from the left and the top.
      {0, {{K, K, K, K}, {K, A, B, C}, {K, D, E, F}, {K, K, K, K}}},
      // A quarter turn counter-clockwise: sine 4095 and cosine 0 double the
      // middle column and row, and the source's left column falls out.
      {90, {{K, K, K, K}, {K, C, F, F}, {K, B, E, E}, {K, B, E, E}}},
  };
  for (const auto& c : cases) {
    SpriteImage turned;
    RotateSpriteImage(source, c.degrees, turned);
    ASSERT_EQ(turned.width, 4);
    ASSERT_EQ(turned.height, 4);
    EXPECT_EQ(turned.keyColour, kKey);
    EXPECT_EQ(turned.option, 0);
    EXPECT_EQ(turned.hasKey, 1);
    for (int y = 0; y < 4; ++y) {
      // Every row of the square has key padding, so every row is flagged.
      EXPECT_EQ(turned.rowFlags[y], 1);
      for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(turned, x, y), c.expected[y][x]) << c.degrees << ": " << x << "," << y;
    }
  }
}

TEST_F(SpriteMakeTest, TurnedSquaresAreCentredAndSized142Percent) {
  SpriteImage square, wide, turned;
  Solid(square, 10, 10, kRed);
  // The square's side is about 1.42 times the longer side, rounded down: 10 gives 14, 20 gives 28
  // and 3 gives 4.
  RotateSpriteImage(square, 33, turned);
  EXPECT_EQ(turned.width, 14);
  EXPECT_EQ(turned.height, 14);

  Solid(wide, 20, 10, kRed);
  RotateSpriteImage(wide, 0, turned);
  ASSERT_EQ(turned.width, 28);
  // Four key columns either side, nine key rows above and below.
  for (int y = 0; y < 28; ++y) {
    for (int x = 0; x < 28; ++x) {
      // (28 - 20) / 2 = 4 and (28 - 10) / 2 = 9.
      const bool inside = x >= 4 && x < 24 && y >= 9 && y < 19;
      EXPECT_EQ(Pixel(turned, x, y), inside ? kRed : kKey) << x << "," << y;
    }
  }
}

TEST_F(SpriteMakeTest, ATurnTooLargeForMemoryLeavesTheSquareEmptyWithoutALogEntry) {
  SpriteImage line, turned;
  Solid(line, 32767, 1, kRed);  // a side of 46529: side x side passes 2^31
  // The target held pixels before, so an empty result is visible.
  Solid(turned, 2, 2, kBlue);
  RotateSpriteImage(line, 45, turned);
  EXPECT_FALSE(turned.HasPixels());
  EXPECT_EQ(turned.width, 0);
  // Unlike a failed area grab, this failure writes nothing to the error log.
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(SpriteMakeTest, TransposeSwapsRowsAndColumnsAndRebuildsTheRowFlags) {
  SpriteImage sprite;
  // The key pixel is in row 0 before the transpose and in row 1 after it.
  Fill(sprite, {{A, K, C}, {D, E, F}});
  TransposeSpriteImage(sprite);
  ASSERT_EQ(sprite.width, 2);
  ASSERT_EQ(sprite.height, 3);
  const std::vector<std::vector<uint16_t>> expected = {{A, D}, {K, E}, {C, F}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 2; ++x) EXPECT_EQ(Pixel(sprite, x, y), expected[y][x]);
  }
  EXPECT_EQ(sprite.rowFlags[0], 0);
  EXPECT_EQ(sprite.rowFlags[1], 1);
  EXPECT_EQ(sprite.rowFlags[2], 0);
  EXPECT_EQ(sprite.hasKey, 1);
}

TEST_F(SpriteMakeTest, ACopyTakesThePixelsButKeepsItsOwnKeyColourAndOption) {
  SpriteImage source, copy;
  Fill(source, {{A, K}});
  copy.keyColour = 0x1234;
  copy.option = 7;
  // The size, pixels, has-key and row flags all come from the source.
  CopySpriteImage(copy, source);
  ASSERT_TRUE(copy.HasPixels());
  EXPECT_EQ(copy.width, 2);
  EXPECT_EQ(Pixel(copy, 1, 0), K);
  EXPECT_EQ(copy.hasKey, 1);
  EXPECT_EQ(copy.rowFlags[0], 1);
  EXPECT_EQ(copy.keyColour, 0x1234);
  EXPECT_EQ(copy.option, 7);
  // The copy has a pixel buffer of its own.
  EXPECT_NE(copy.pixels.get(), source.pixels.get());
}

TEST_F(SpriteMakeTest, SpriteAndFontNumbersOutsideTheirTablesReachNoRecord) {
  // 4096 is one past the last sprite, and 2^32 would become 0 if it were cut to 32 bits.
  for (const int64_t number : {int64_t{-1}, int64_t{4096}, int64_t{65535}, int64_t{1} << 32, INT64_MIN}) {
    EXPECT_EQ(SpriteAt(number), nullptr) << number;
  }
  EXPECT_EQ(SpriteAt(0), &SpriteImages[0]);
  EXPECT_EQ(SpriteAt(4095), &SpriteImages[4095]);
  EXPECT_EQ(FontAt(-1), nullptr);
  EXPECT_EQ(FontAt(8), nullptr);
  EXPECT_EQ(FontAt(7), &FontTables[7]);
  // Before any test loads a font, font 0 holds 128 glyphs and the sprites start with kKey.
  EXPECT_EQ(FontTables[0].glyphCount, 128);
  EXPECT_EQ(SpriteImages[100].keyColour, kKey);
}

}  // namespace
