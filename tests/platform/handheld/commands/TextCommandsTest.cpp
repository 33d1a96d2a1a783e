// Fonts and text through the commands: font numbers, the built-in font, a
// font loaded from a BMP, the glyph cell rule and numbers as text.
#include "platform/handheld/commands/Commands2D.h"
#include "tests/platform/handheld/commands/CommandsFixture.h"

namespace {

using TextCommandsTest = CommandsTest;

TEST_F(TextCommandsTest, FontNumbersAreClampedIntoTheTable) {
  const struct {
    Number asked;
    int32_t selected;
  } cases[] = {{9, 7}, {-3, 0}, {2.9f, 2}, {1e9f, 7}, {7, 7}};
  for (const auto& c : cases) {
    SetFontCommand(c.asked);
    EXPECT_EQ(CurrentFontSlot, c.selected) << c.asked;
  }
}

// An unresolved name gives the font the built-in 7 x 8 font of 128 glyphs;
// loading never selects the font.
TEST_F(TextCommandsTest, UnresolvedFontNameInstallsTheBuiltInFont) {
  SetFontCommand(5);
  const struct {
    Number asked;
    int32_t filled;
  } cases[] = {{2, 2}, {9, 7}, {-1, 0}};
  for (const auto& c : cases) {
    LoadFontFile("missing.bmp", c.asked);
    EXPECT_EQ(FontTables[c.filled].glyphWidth, 7) << c.asked;
    EXPECT_EQ(FontTables[c.filled].glyphHeight, 8) << c.asked;
    EXPECT_EQ(FontTables[c.filled].glyphCount, 128) << c.asked;
    EXPECT_EQ(CurrentFontSlot, 5);
  }
  Number width = 0, height = 0;
  FontCharSize(width, height);
  EXPECT_EQ(width, 0) << "font 5 was never filled";
  SetFontCommand(2);
  FontCharSize(width, height);
  EXPECT_EQ(width, 7);
  EXPECT_EQ(height, 8);
}

// 16 glyphs a row; a square or wide picture holds 8 rows of glyphs, a tall
// one 16. A square 32 x 32 picture therefore has 128 glyphs of 2 x 4.
TEST_F(TextCommandsTest, GlyphCellsFollowThePictureShape) {
  const struct {
    int32_t width, height;
    int16_t glyphWidth, glyphHeight;
    int32_t count;
  } cases[] = {{32, 32, 2, 4, 128}, {32, 16, 2, 2, 128}, {32, 64, 2, 4, 256}};
  for (const auto& c : cases) {
    WriteDeviceFile("font.bmp", SolidBmp(c.width, c.height, 0xFFFFFF));
    LoadFontFile("font.bmp", 1);
    EXPECT_EQ(FontTables[1].glyphWidth, c.glyphWidth) << c.width << "x" << c.height;
    EXPECT_EQ(FontTables[1].glyphHeight, c.glyphHeight) << c.width << "x" << c.height;
    EXPECT_EQ(FontTables[1].glyphCount, c.count) << c.width << "x" << c.height;
  }
}

TEST_F(TextCommandsTest, UnreadableFontFileLeavesTheFontEmpty) {
  WriteDeviceFile("broken.bmp", {'B', 'M', 0, 0});
  LoadFontFile("missing.bmp", 3);
  LoadFontFile("broken.bmp", 3);
  EXPECT_EQ(FontTables[3].glyphWidth, 0);
  SetFontCommand(3);
  PrintText("AB", 0, 0);
  EXPECT_TRUE(ScreenIsPaper());
}

// A 32 x 16 font of 2 x 2 glyphs where only "A" (code 65: cell column 1,
// row 4) is red; black is transparent.
TEST_F(TextCommandsTest, TextInALoadedFont) {
  std::vector<std::vector<uint32_t>> rows(16, std::vector<uint32_t>(32, 0));
  for (int y = 8; y <= 9; ++y)
    for (int x = 2; x <= 3; ++x) rows[y][x] = 0xFF0000;
  WriteDeviceFile("font.bmp", Bmp24(rows));
  LoadFontFile("font.bmp", 4);
  SetFontCommand(4);
  PrintText("ABA", 5.8f, 5);
  EXPECT_EQ(InkedColumns(5), (std::vector<int32_t>{5, 6, 9, 10}));
  EXPECT_EQ(InkedRows(5), Range(5, 6));
  EXPECT_EQ(Screen(9, 6), kRed);
}

TEST_F(TextCommandsTest, TextInTheBuiltInFontStaysInItsCell) {
  LoadFontFile("missing.bmp", 0);
  SetFontCommand(0);
  PrintText("A", 3.9f, 2);
  int inked = 0;
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      if (Screen(x, y) == kPaper) continue;
      ++inked;
      EXPECT_TRUE(x >= 3 && x < 10 && y >= 2 && y < 10) << x << "," << y;
    }
  }
  EXPECT_GT(inked, 0);
}

// Numbers print as the handheld's number text.
TEST_F(TextCommandsTest, NumbersPrintAsTheirText) {
  LoadFontFile("missing.bmp", 0);
  SetFontCommand(0);
  const struct {
    Number value;
    const char* text;
  } cases[] = {{2.5f, "2.5"}, {-3, "-3"}, {1000000, "1000000"}};
  for (const auto& c : cases) {
    UseBackBuffer(kWidth, kHeight);
    PrintText(c.text, 0, 0);
    const std::vector<uint16_t> expected = screen_;
    UseBackBuffer(kWidth, kHeight);
    PrintNumber(c.value, 0, 0);
    EXPECT_EQ(screen_, expected) << c.text;
  }
}

TEST_F(TextCommandsTest, ScreenSizeIsTheDisplays) {
  Number width = 0, height = 0;
  QueryScreenSize(width, height);
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);
}

}  // namespace
