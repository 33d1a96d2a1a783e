// The pure rules under the drawing operations: the built-in font's texels,
// font glyph layout, pixel-exact collision, the polygon batch's growth and
// the normal map.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "runtime/BuildSettings.h"
#include "runtime/screen2d/DefaultFont.h"
#include "runtime/screen2d/FontLayout.h"
#include "runtime/screen2d/ImageFilters.h"
#include "runtime/screen2d/PolygonBatch.h"
#include "runtime/screen2d/SpriteCollision.h"

namespace {

// '!' is glyph 1: grid column 1, grid row 0, so its cell starts at texel
// column 7 and its top line is texel row 47. Its word 08021080 sets glyph
// pixels (2, 1), (2, 2), (2, 3) and (2, 5): cell pixels (3, 2..4) and (3, 6).
TEST(DefaultFont, ExclamationMarkCellHasWhiteGlyphDarkOutlineAndClearRest) {
  TexelImage font;
  BuildDefaultFontTexels(font);
  ASSERT_EQ(font.width, 128);
  ASSERT_EQ(font.height, 64);
  // Cell lines count down from texel row 47, so cell pixel (3, 2) is texel (10, 45).
  auto cell = [&](int px, int py) { return font.At(7 + px, 47 - py); };
  const struct {
    int px, py;
    uint8_t value, alpha;
  } cases[] = {
      {3, 2, 255, 255}, {3, 3, 255, 255}, {3, 4, 255, 255}, {3, 6, 255, 255},  // glyph
      {3, 1, 8, 255},   {2, 2, 8, 255},   {4, 3, 8, 255},   {3, 5, 8, 255},    // outline
      {3, 7, 8, 255},   {2, 6, 8, 255},                                        // outline
      {0, 0, 0, 0},     {2, 1, 0, 0},     {5, 5, 0, 0},     {6, 7, 0, 0},      // clear
  };
  for (const auto& c : cases) {
    const uint8_t* texel = cell(c.px, c.py);
    // Bytes 0 and 1 must both equal the expected value and byte 3 the alpha. Byte 2 is not
    // checked.
    EXPECT_EQ(texel[0], c.value) << c.px << "," << c.py;
    EXPECT_EQ(texel[1], c.value) << c.px << "," << c.py;
    EXPECT_EQ(texel[3], c.alpha) << c.px << "," << c.py;
  }
  // Grid rows 0 and 1 (texel rows 48..63) hold nothing.
  for (int row = 48; row < 64; ++row)
    for (int column = 0; column < 128; ++column) ASSERT_EQ(font.At(column, row)[3], 0);
}

TEST(FontLayout, GlyphCountAndSizeFollowTheImageShape) {
  const struct {
    int32_t imageWidth, imageHeight, textureWidth, textureHeight;
    int32_t glyphs, glyphWidth, glyphHeight;
  } cases[] = {
      {128, 256, 128, 256, 256, 8, 16},
      {128, 64, 128, 64, 128, 8, 8},
      {112, 64, 128, 64, 128, 7, 8},  // built-in font
      {256, 512, 256, 512, 256, 16, 32},
      {128, 128, 128, 128, 128, 8, 16},
  };
  for (const auto& c : cases) {
    // Each case divides the image width by 16 glyph columns: 112 / 16 = 7, 128 / 16 = 8, 256 / 16
    // = 16. The height divides by 16 grid rows for 256 glyphs or by 8 for 128. For example, 512 /
    // 16 = 32 and 128 / 8 = 16. The texture size may exceed the image, as 128 for the 112-wide
    // built-in font.
    const FontLayout font = FontLayoutFor(c.imageWidth, c.imageHeight, c.textureWidth, c.textureHeight);
    EXPECT_EQ(font.glyphCount, c.glyphs) << c.imageWidth << "x" << c.imageHeight;
    EXPECT_EQ(font.glyphWidth, c.glyphWidth);
    EXPECT_EQ(font.glyphHeight, c.glyphHeight);
  }
}

TEST(FontLayout, ByteTwoHundredSelectsGlyph200Or72) {
  const FontLayout large = FontLayoutFor(128, 256, 128, 256);
  // 200 = 12 × 16 + 8: column 8, grid row 12. V counts grid rows up from the bottom of the 16,
  // giving 15 - 12.
  EXPECT_FLOAT_EQ(large.U(200), 8 * large.du);
  EXPECT_FLOAT_EQ(large.V(200), (15 - 12) * large.dv);
  const FontLayout small = FontLayoutFor(128, 64, 128, 64);
  // In a 128-glyph font, byte 200 lands on glyph 72 = 4 × 16 + 8: column 8 again, and row 4 of 8
  // gives 7 - 4.
  EXPECT_FLOAT_EQ(small.U(200), 8 * small.du);
  EXPECT_FLOAT_EQ(small.V(200), (7 - 4) * small.dv);
}

std::vector<uint8_t> Mask(int side, uint8_t value) {
  return std::vector<uint8_t>(static_cast<size_t>(side) * side, value);
}

TEST(SpriteCollision, OverlapNeedsAPixelSetInOneAndOpaqueInTheOther) {
  const std::vector<uint8_t> solid = Mask(4, 255);
  const std::vector<uint8_t> faint = Mask(4, 128);
  std::vector<uint8_t> leftColumn = Mask(4, 0);
  for (int row = 0; row < 4; ++row) leftColumn[row * 4] = 255;
  // Mask row 3 is the picture's top line.
  std::vector<uint8_t> topLine = Mask(4, 0);
  for (int column = 0; column < 4; ++column) topLine[3 * 4 + column] = 255;
  auto sprite = [](const std::vector<uint8_t>& mask, int x, int y) {
    return CollisionSprite{mask.data(), 4, 4, 4, x, y};
  };
  const struct {
    const char* what;
    CollisionSprite a, b;
    bool collide;
  } cases[] = {
      {"overlap by one column", sprite(solid, 0, 0), sprite(solid, 3, 0), true},
      {"touching at the right edge", sprite(solid, 0, 0), sprite(solid, 4, 0), false},
      {"touching at the bottom edge", sprite(solid, 0, 0), sprite(solid, 0, 4), false},
      {"overlap only where a is clear", sprite(leftColumn, 0, 0), sprite(solid, 2, 0), false},
      {"overlap where a is set", sprite(leftColumn, 0, 0), sprite(solid, -3, 1), true},
      {"b over a's top line", sprite(topLine, 0, 0), sprite(solid, 0, -3), true},
      {"b over a's bottom line only", sprite(topLine, 0, 0), sprite(solid, 0, 3), false},
      {"a partly opaque, b opaque", sprite(faint, 0, 0), sprite(solid, 1, 1), true},
      {"a opaque, b partly opaque", sprite(solid, 0, 0), sprite(faint, 1, 1), false},
      {"far apart at the integer limits", sprite(solid, INT_MAX - 1, 0), sprite(solid, INT_MIN, 0), false},
  };
  for (const auto& c : cases) EXPECT_EQ(MasksCollide(c.a, c.b), c.collide) << c.what;
}

TEST(PolygonBatch, ReserveGivesExactlyNineThenGrowsByTheBuildStep) {
  PolygonBatch batch;
  batch.Reset();
  batch.Reserve(8);
  // Reserve(8) gives 9 slots. Pushing a tenth vertex then grows the capacity by one build step,
  // and the earlier x values must survive the move.
  EXPECT_EQ(batch.Capacity(), 9);
  for (int i = 0; i < 10; ++i) batch.Push(PolygonVertex{static_cast<float>(i), 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(batch.Capacity(), 9 + kGrowArrayStep);
  EXPECT_EQ(batch.Count(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(batch.Vertices()[i].x, static_cast<float>(i));
  batch.Release();
  EXPECT_EQ(batch.Capacity(), 0);
  EXPECT_EQ(batch.Count(), 0);
  // After Release, a Push starts over at the first capacity rather than at the earlier 9.
  batch.Push(PolygonVertex{});
  EXPECT_EQ(batch.Capacity(), kGrowArrayFirstCapacity);
  batch.Release();
}

// A 3 x 1 height field with only column 1 high (blue 255): the slopes are
// +4 at column 0, 0 at column 1 and -4 at column 2 (wrapping round), which
// give the bytes worked out by hand below. Alpha is kept.
TEST(NormalMap, SlopesBecomeNormalBytes) {
  TexelImage image;
  image.width = 3;
  image.height = 1;
  // Byte 2 of each texel is the height, 0 or 255. Bytes 0..2 are replaced by the normal and byte 3
  // is kept. The opposite slopes at columns 0 and 2 give 3 and 251, which sit 124 either side of
  // 127, and share 158 for the third byte.
  image.texels = {9, 9, 0, 11, 9, 9, 255, 22, 9, 9, 0, 33};
  MakeNormalMap(image);
  const std::vector<uint8_t> expected = {3, 127, 158, 11, 127, 127, 255, 22, 251, 127, 158, 33};
  EXPECT_EQ(image.texels, expected);
}

TEST(Mipmaps, HalvingAveragesBlocksDownToOneTexel) {
  TexelImage image;
  image.width = 2;
  image.height = 1;
  // Each channel is the mean of the two texels: 50, 15 and 150, with (255 + 0) / 2 = 127.5
  // rounding to 128.
  image.texels = {0, 10, 200, 255, 100, 20, 100, 0};
  TexelImage half;
  HalveTexels(image, half);
  EXPECT_EQ(half.width, 1);
  EXPECT_EQ(half.height, 1);
  EXPECT_EQ(half.texels, (std::vector<uint8_t>{50, 15, 150, 128}));
}

}  // namespace
