#include <set>
#include <utility>

#include "platform/handheld/BuiltinImages.h"
#include "platform/handheld/SoftRenderer2D.h"
#include "tests/platform/handheld/graphics/GraphicsFixture.h"

namespace {

using BuiltinImagesTest = GraphicsTest;

TEST_F(BuiltinImagesTest, TheCloseButtonIsAWhiteCrossOnBlueInsideRowsAndColumnsThreeToEleven) {
  BitmapImage image;
  MakeCloseButtonImage(image);
  SpriteImage button;
  MakeSpriteFromBitmap(button, image, nullptr, 0, kKey);
  ASSERT_TRUE(button.HasPixels());
  ASSERT_EQ(button.width, 14);
  ASSERT_EQ(button.height, 14);

  // Drawn top-down: one stroke from the lower left to the upper right, and a
  // two-pixel stroke from the upper left to the lower right.
  std::set<std::pair<int, int>> white;
  for (int r = 3; r <= 10; ++r) white.insert({13 - r, r}), white.insert({r + 1, r});
  for (int r = 3; r <= 9; ++r) white.insert({r + 2, r});
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 14; ++x) {
      EXPECT_EQ(Pixel(button, x, y), white.count({x, y}) ? kWhite : kBlue) << x << "," << y;
    }
  }
}

TEST_F(BuiltinImagesTest, TheBuiltInFontCutsIntoOutlinedGlyphsOfSevenByEight) {
  BitmapImage image;
  MakeBuiltinFont(image);
  ASSERT_EQ(image.width, 112);
  ASSERT_EQ(image.height, 64);
  FontTable font;
  SplitFontImage(font, image);
  EXPECT_EQ(font.glyphCount, 128);
  EXPECT_EQ(font.glyphWidth, 7);
  EXPECT_EQ(font.glyphHeight, 8);

  // "A": its five glyph rows are "_XXX_", "_X_X_", "_XXX_", "_X_X_", "_X_X_",
  // one pixel in from the cell's left and top.
  const SpriteImage& a = font.glyphs[int{'A'}];
  const std::set<std::pair<int, int>> white = {{2, 1}, {3, 1}, {4, 1}, {2, 2}, {4, 2}, {2, 3},
                                               {3, 3}, {4, 3}, {2, 4}, {4, 4}, {2, 5}, {4, 5}};
  for (int v = 0; v < 8; ++v) {
    for (int u = 0; u < 7; ++u) {
      const bool glyphRow = v >= 1 && v <= 5 && u >= 1;
      EXPECT_EQ(Pixel(a, u, v) == kWhite, white.count({u, v}) == 1) << u << "," << v;
      if (!glyphRow) {
        EXPECT_NE(Pixel(a, u, v), kWhite) << u << "," << v;
      }
    }
  }
  for (int u = 0; u < 7; ++u) EXPECT_EQ(Pixel(a, u, 7), 0);
  for (int v = 0; v < 8; ++v) EXPECT_EQ(Pixel(a, 0, v), 0);
  // The outline: left of, between, above and below the glyph's pixels.
  for (const auto& [u, v] : {std::pair{1, 1}, {3, 2}, {5, 3}, {2, 0}, {4, 6}}) {
    EXPECT_EQ(Pixel(a, u, v), 0x0841) << u << "," << v;
  }
  // Diagonal neighbours only stay black.
  EXPECT_EQ(Pixel(a, 1, 0), 0);
  // The codes 0..31 have no picture.
  for (int code = 0; code < 32; ++code) {
    for (int i = 0; i < 7 * 8; ++i) EXPECT_EQ(font.glyphs[code].pixels[i], 0) << code;
  }
}

}  // namespace
