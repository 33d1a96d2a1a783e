/*
 * Checks how a bitmap picture is split into a font table of glyph sprites, and how text is drawn
 * with that table. FontPicture builds pictures pixel by pixel in bottom-up BGR order, with each
 * glyph cell in its own colour, so a screen pixel shows which glyph and which cell column drew it.
 * SplitFontImage comes first: it sets the glyph count and size and frees the picture.
 * PrintBitmapText then draws from the table. LoadBitmapFont fills a table from a device BMP file
 * and empties it when the file is missing.
 */
#include <array>
#include <climits>

#include "platform/handheld/BuiltinImages.h"
#include "platform/handheld/SoftRenderer2D.h"
#include "tests/platform/handheld/graphics/GraphicsFixture.h"

namespace {

using FontTest = GraphicsTest;

// Blue, green, red of glyph cell i: never black, and distinct in RGB565.
std::array<uint8_t, 3> CellColour(int i) {
  // Red is always 255, so no cell is black. For example, cell 37 gives blue 80, green 64 and red
  // 255.
  return {static_cast<uint8_t>((i & 15) << 4), static_cast<uint8_t>((i >> 4) << 5), 255};
}
// The truncation of CellColour: red 255 keeps 31, green (i >> 4) << 5 loses two bits to become (i
// >> 4) << 3, and blue (i & 15) << 4 loses three to become (i & 15) << 1. Cell 37 gives 31, 16,
// 10.
uint16_t CellRgb565(int i) { return static_cast<uint16_t>(31 << 11 | ((i >> 4) << 3) << 5 | (i & 15) << 1); }

// A font picture of 16 x rows cells of cellWidth x cellHeight, each cell in
// its own colour except for a black last column.
BitmapImage FontPicture(int cellWidth, int cellHeight, int rows) {
  BitmapImage image;
  image.width = 16 * cellWidth;
  image.height = rows * cellHeight;
  image.pixels.reset(new uint8_t[image.width * image.height * 3]);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const int cell = (y / cellHeight) * 16 + x / cellWidth;
      // Cells one pixel wide keep their colour, since their only column would otherwise be black.
      const bool black = cellWidth > 1 && x % cellWidth == cellWidth - 1;
      const std::array<uint8_t, 3> bgr = black ? std::array<uint8_t, 3>{0, 0, 0} : CellColour(cell);
      // Row y is stored at height - 1 - y, bottom row first as in a BMP, so the split has to turn
      // the rows back top-down.
      std::copy(bgr.begin(), bgr.end(), image.pixels.get() + ((image.height - 1 - y) * image.width + x) * 3);
    }
  }
  return image;
}

// Glyph width is width / 16. Glyph height is height / 16 when the picture is taller than wide,
// else height / 8, both truncated: 160 x 150 gives 10 x 18, and 100 x 170 gives 6 x 10.
TEST_F(FontTest, TallPicturesHold256GlyphsAndAllOthers128) {
  const struct {
    int width, height, count, glyphWidth, glyphHeight;
  } cases[] = {
      {112, 64, 128, 7, 8},
      {160, 150, 128, 10, 18},
      {160, 160, 128, 10, 20},  // square: not narrower than tall
      {160, 320, 256, 10, 20},
      {100, 170, 256, 6, 10},
  };
  for (const auto& c : cases) {
    BitmapImage image;
    image.width = c.width;
    image.height = c.height;
    // All pixels are black; only the sizes matter here.
    image.pixels.reset(new uint8_t[c.width * c.height * 3]());
    FontTable font;
    EXPECT_EQ(SplitFontImage(font, image), 1);
    EXPECT_EQ(font.glyphCount, c.count) << c.width << "x" << c.height;
    EXPECT_EQ(font.glyphWidth, c.glyphWidth) << c.width << "x" << c.height;
    EXPECT_EQ(font.glyphHeight, c.glyphHeight) << c.width << "x" << c.height;
    EXPECT_EQ(font.glyphs[c.count - 1].width, c.glyphWidth);
    if (c.count == 128) {
      // With 128 glyphs, the upper half of the table stays empty.
      EXPECT_FALSE(font.glyphs[128].HasPixels());
    }
    EXPECT_EQ(image.pixels, nullptr);  // the picture is freed
  }
}

TEST_F(FontTest, GlyphsAreCutFromTheirCellsWithBlackTransparent) {
  BitmapImage image = FontPicture(3, 2, 8);
  FontTable font;
  SplitFontImage(font, image);
  // 37 is 2 * 16 + 5.
  const SpriteImage& glyph = font.glyphs[37];  // column 5, row 2
  ASSERT_EQ(glyph.width, 3);
  ASSERT_EQ(glyph.height, 2);
  // Key colour 0 makes each glyph's black last column transparent.
  EXPECT_EQ(glyph.keyColour, 0);
  EXPECT_EQ(glyph.option, 1);
  // Pixel (0, 0) comes from the cell's top row, although FontPicture stores that row last.
  EXPECT_EQ(Pixel(glyph, 0, 0), CellRgb565(37));
  EXPECT_EQ(Pixel(glyph, 2, 1), 0);
  EXPECT_EQ(glyph.hasKey, 1);
}

TEST_F(FontTest, TextDrawsEachByteModuloTheGlyphCountAndAdvancesByTheGlyphWidth) {
  BitmapImage image = FontPicture(2, 1, 8);  // 128 glyphs of 2 x 1, right column black
  FontTable font;
  SplitFontImage(font, image);
  // The literal is split so that B is not read as a further hex digit of \xC1. 0xC1 is 193, and
  // 193 mod 128 is 65, so it draws A again. Each glyph is 2 wide: glyphs start at 3, 5 and 7, and
  // their black right columns leave paper at 4, 6 and 8.
  PrintBitmapText(font, "A\xC1" "B", 3, 5);
  const std::vector<uint16_t> row = {kPaper, kPaper, kPaper, CellRgb565(65), kPaper, CellRgb565(65),
                                     kPaper, CellRgb565(66), kPaper, kPaper};
  for (size_t x = 0; x < row.size(); ++x) EXPECT_EQ(Screen(x, 5), row[x]) << x;
  // The row above is untouched, so nothing is drawn beyond the glyph height of one.
  for (int x = 0; x < kWidth; ++x) EXPECT_EQ(Screen(x, 4), kPaper);
}

TEST_F(FontTest, LongTextRunsOffTheRightEdgeWithoutWrapping) {
  BitmapImage image = FontPicture(2, 1, 8);
  FontTable font;
  SplitFontImage(font, image);
  // Glyphs placed from INT_MAX - 10 onwards must not come back onto the screen.
  PrintBitmapText(font, std::string(100000, '!').c_str(), INT_MAX - 10, 0);
  PrintBitmapText(font, std::string(20, '!').c_str(), 0, 0);
  // Twenty glyphs need 40 columns, and only the first 24 show. The odd columns are still paper,
  // which also shows the first call drew nothing here.
  for (int x = 0; x < kWidth; ++x) EXPECT_EQ(Screen(x, 0), x % 2 == 0 ? CellRgb565('!') : kPaper);
  // Row 1 stays paper, so text past the right edge does not wrap.
  for (int x = 0; x < kWidth; ++x) EXPECT_EQ(Screen(x, 1), kPaper);
}

TEST_F(FontTest, TheBuiltInFontWritesWhiteGlyphsWithADarkOutline) {
  BitmapImage image;
  MakeBuiltinFont(image);
  FontTable font;
  SplitFontImage(font, image);
  PrintBitmapText(font, "AA", 0, 0);
  // The second A starts 7 pixels to the right, which is the built-in glyph width.
  for (const int left : {0, 7}) {
    EXPECT_EQ(Screen(left + 2, 1), kWhite);
    EXPECT_EQ(Screen(left + 3, 3), kWhite);
    // 0x0841 is Rgb565(1, 2, 1).
    EXPECT_EQ(Screen(left + 3, 2), 0x0841);
    // The corners stay paper, so the glyph background is transparent.
    EXPECT_EQ(Screen(left + 0, 0), kPaper);
    EXPECT_EQ(Screen(left + 0, 3), kPaper);
  }
}

TEST_F(FontTest, AFontFileLoadsIntoTheFontAndAMissingOneLeavesItEmpty) {
  // 16 x 8 pixels: 128 glyphs of 1 x 1, glyph i in CellColour(i).
  Bytes b = BmpHeaders({16, 8, 24}, 16 * 8 * 3);
  // A positive BMP height stores the bottom row first. A row of 48 bytes needs no padding.
  for (int row = 7; row >= 0; --row) {
    for (int x = 0; x < 16; ++x) {
      const auto bgr = CellColour(row * 16 + x);
      b.U8(bgr[0]).U8(bgr[1]).U8(bgr[2]);
    }
  }
  // The file is written with a capital S and loaded in lower case, so the name has to match
  // without regard to case.
  WriteDeviceFile("Smalfont.bmp", b.data);
  FontTable& font = FontTables[3];
  // 16 x 8 is wider than tall, which gives 128 glyphs of 16 / 16 by 8 / 8 pixels.
  ASSERT_EQ(LoadBitmapFont(font, "\\smalfont.bmp"), 1);
  EXPECT_EQ(font.glyphWidth, 1);
  EXPECT_EQ(font.glyphHeight, 1);
  PrintBitmapText(font, "Hi", 0, 0);
  EXPECT_EQ(Screen(0, 0), CellRgb565('H'));
  EXPECT_EQ(Screen(1, 0), CellRgb565('i'));

  // Loading a missing file into a table that already held a font clears the table.
  EXPECT_EQ(LoadBitmapFont(font, "\\nofont.bmp"), 0);
  EXPECT_EQ(font.glyphWidth, 0);
  EXPECT_FALSE(font.glyphs[int{'H'}].HasPixels());
}

}  // namespace
