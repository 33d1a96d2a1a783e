// The 2D command layer over a real window: number conversions, font slots
// and sizes, corner ordering, zoom and angle rules, and the fatal loads.
#include "platform/desktop/commands/Commands2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "runtime/core/EndProgram.h"
#include "runtime/core/RuntimeErrorState.h"
#include "tests/screen2d/WindowFixture.h"

namespace {

using windowtest::Screen;

std::vector<uint8_t> SolidBmp(int width, int height, uint32_t colour) {
  return bmptest::Bmp(width, height, 24,
                      std::vector<uint32_t>(static_cast<size_t>(width) * height, colour));
}

TEST_F(Screen, FontSlotIsClampedToTheSixteenFonts) {
  const struct {
    Number slot;
    int32_t selected;
  } cases[] = {{20, 15}, {-3, 0}, {7.9, 7}, {std::numeric_limits<Number>::quiet_NaN(), 0}};
  for (const auto& c : cases) {
    SetFontCommand(c.slot);
    EXPECT_EQ(CurrentFontSlot(), c.selected) << c.slot;
  }
}

TEST_F(Screen, FontCharSizeFollowsTheLoadedImage) {
  const struct {
    int width, height;
    Number charWidth, charHeight;
  } cases[] = {{128, 128, 8, 16}, {256, 512, 16, 32}, {128, 64, 8, 8}};
  for (const auto& c : cases) {
    const std::string path = File("charsize.bmp", SolidBmp(c.width, c.height, 0xffffff));
    LoadFontFile(path.c_str(), 3);
    EXPECT_EQ(CurrentFontSlot(), 3);
    Number width = 0, height = 0;
    FontCharSize(width, height);
    EXPECT_EQ(width, c.charWidth) << c.width << "x" << c.height;
    EXPECT_EQ(height, c.charHeight) << c.width << "x" << c.height;
  }
}

// Start-up loads the empty name to get the built-in font, which is no
// error; a named font that is not there is a failed load, and the built-in
// font takes its place.
TEST_F(Screen, MissingFontFileInstallsTheBuiltInFont) {
  const struct {
    const char* name;
    Number errorCode;
  } cases[] = {{"", 0}, {"no-such-font.bmp", kErrorLoadFailed}};
  for (const auto& c : cases) {
    gRuntimeErrorState.errorCode = 0;
    LoadFontFile(c.name, 40);
    EXPECT_EQ(CurrentFontSlot(), 15);
    Number width = 0, height = 0;
    FontCharSize(width, height);
    EXPECT_EQ(width, 7) << c.name;
    EXPECT_EQ(height, 8) << c.name;
    EXPECT_EQ(gRuntimeErrorState.errorCode, c.errorCode) << c.name;
  }
  gRuntimeErrorState.errorCode = 0;
}

// The teardown reports the error code that the end carries, so the child's
// standard error shows it.
void ReportErrorCode() { fprintf(stderr, "error code %g\n", double(gRuntimeErrorState.errorCode)); }

TEST_F(Screen, FontAndBackgroundFilesThatDoNotLoadEndWithErrorThree) {
  const std::string broken = File("broken.bmp", {'B', 'M', 1, 2, 3});
  EXPECT_EXIT(
      {
        SetPlatformTeardown(ReportErrorCode);
        LoadFontFile(broken.c_str(), 0);
      },
      ::testing::ExitedWithCode(0), "error code 3\n");
  EXPECT_EXIT(
      {
        SetPlatformTeardown(ReportErrorCode);
        LoadBackgroundFile(broken.c_str());
      },
      ::testing::ExitedWithCode(0), "error code 3\n");
}

TEST_F(Screen, FillRectDrawsTheSameWhicheverCornersComeFirst) {
  FillRectCommand(12, 8, 10, 6, 0x00ff00);
  FillRectCommand(20, 6, 22, 8, 0x00ff00);
  for (int dy = -1; dy <= 3; ++dy) {
    for (int dx = -1; dx <= 3; ++dx) {
      const bool inside = dx >= 0 && dx <= 2 && dy >= 0 && dy <= 2;
      EXPECT_EQ(Pixel(10 + dx, 6 + dy), inside ? 0x00ff00u : 0u) << dx << "," << dy;
      EXPECT_EQ(Pixel(20 + dx, 6 + dy), Pixel(10 + dx, 6 + dy)) << dx << "," << dy;
    }
  }
}

TEST_F(Screen, ColourNumbersPassTheirLowThirtyTwoBits) {
  const struct {
    Number colour;
    PackedColour drawn;
  } cases[] = {{0x123456, 0x123456},
               {4294967296.0 + 0x00ff00, 0x00ff00},
               {std::numeric_limits<Number>::quiet_NaN(), 0}};
  for (const auto& c : cases) {
    SetPixelCommand(1, 1, c.colour);
    EXPECT_EQ(GetPixelCommand(1, 1), static_cast<Number>(c.drawn)) << c.colour;
  }
}

TEST_F(Screen, NegativeZoomDrawsTwiceTheSizeAroundTheSameCentre) {
  const std::string path = File("zoom.bmp", SolidBmp(2, 2, 0x0000ff));
  LoadSpriteFile(path.c_str(), 10);
  DrawZoomedSpriteCommand(10, 10, 10, -2, -2);
  EXPECT_EQ(Pixel(9, 9), 0x0000ffu);
  EXPECT_EQ(Pixel(12, 12), 0x0000ffu);
  EXPECT_EQ(Pixel(8, 9), 0u);
  EXPECT_EQ(Pixel(13, 12), 0u);
}

TEST_F(Screen, NegativeAnglesTurnLikeTheirPositiveEquivalents) {
  const std::string path = File(
      "turn.bmp", bmptest::Bmp(4, 2, 24, {0x0000ff, 0x00ff00, 0xff0000, 0xffffff, 0x00ffff,
                                          0xff00ff, 0xffff00, 0x808080}));
  LoadSpriteFile(path.c_str(), 11);
  const struct {
    Number angle;
    float drawnAt;
  } cases[] = {{-400, 320.0f}, {-30, 330.0f}};
  for (const auto& c : cases) {
    glClear(GL_COLOR_BUFFER_BIT);
    DrawRotatedScaledSpriteCommand(11, 20, 20, c.angle, 3);
    RotateScaleParams params{c.drawnAt, 12, 6, 0};
    gScreen->DrawSpriteRotatedScaled(11, 60, 20, params);
    EXPECT_NE(Pixel(22, 21), 0u) << c.angle;
    for (int y = 10; y < 36; ++y)
      for (int x = 10; x < 36; ++x)
        ASSERT_EQ(Pixel(x, y), Pixel(x + 40, y)) << c.angle << ": " << x << "," << y;
  }
  // An angle far out of range is normalised at once.
  DrawRotatedScaledSpriteCommand(11, 20, 20, -1e300, 1);
}

// An 8-bit run-length encoded file, as a common image converter writes by
// default, is refused and leaves the slot free; the same picture stored
// plainly loads with its exact colours.
TEST_F(Screen, RunLengthEncodedSpriteIsRefusedAndTheSlotStaysFree) {
  const std::vector<uint32_t> palette = {0x0000ff, 0x00ff00, 0xff0000};
  // Top line 0 0 0 0, bottom line 1 1 2 2; the runs give the bottom first.
  const std::string encoded = File(
      "rle8.bmp", bmptest::Rle8Bmp(4, 2, palette, {2, 1, 2, 2, 0, 0, 4, 0, 0, 0, 0, 1}));
  const std::string plain = File("plain8.bmp", bmptest::Bmp(4, 2, 8, {0, 0, 0, 0, 1, 1, 2, 2}, palette));
  LoadSpriteFile(plain.c_str(), 30);
  ASSERT_TRUE(gScreen->SpriteLoaded(30));
  LoadSpriteFile(encoded.c_str(), 30);
  EXPECT_FALSE(gScreen->SpriteLoaded(30));
  EXPECT_EQ(gScreen->TextureName(30), 0u);

  // Stored top down, the same picture draws the same way up.
  const std::string topDown = File("down8.bmp", bmptest::Bmp(4, -2, 8, {0, 0, 0, 0, 1, 1, 2, 2}, palette));
  const PackedColour expected[2][4] = {{0x0000ff, 0x0000ff, 0x0000ff, 0x0000ff},
                                       {0x00ff00, 0x00ff00, 0xff0000, 0xff0000}};
  for (const std::string& file : {plain, topDown}) {
    SCOPED_TRACE(file);
    glClear(GL_COLOR_BUFFER_BIT);
    LoadSpriteFile(file.c_str(), 30);
    DrawSpriteCommand(30, 0, 0);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(x, y), expected[y][x]) << x << "," << y;
  }
}

// A slot whose new file does not load is left empty, whatever it held: it
// answers 0 x 0 and every draw of it draws nothing, a draw at a size of its
// own too, for sprites and normal maps alike, as for a slot never loaded.
TEST_F(Screen, ASpriteWhoseNewFileFailsIsLeftEmpty) {
  const std::string picture = File("white.bmp", SolidBmp(32, 32, 0xffffff));
  const std::string torn = File("torn.bmp", {'B', 'M', 1, 2, 3});
  const struct {
    const char* command;
    void (*load)(const char* name, Number slot);
  } loads[] = {
      {"sprite", [](const char* name, Number slot) { LoadSpriteFile(name, slot); }},
      {"normal map", [](const char* name, Number slot) { LoadNormalMapFile(name, slot); }},
  };
  for (const auto& l : loads) {
    SCOPED_TRACE(l.command);
    l.load(picture.c_str(), 31);
    ASSERT_TRUE(gScreen->SpriteLoaded(31));
    l.load(torn.c_str(), 31);
    Number width = -1, height = -1;
    SpriteSizeCommand(31, width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawSpriteCommand(31, 10, 10);
    DrawZoomedSpriteCommand(31, 60, 10, 2, 2);
    DrawRotatedSpriteCommand(31, 110, 10, 30);
    DrawRotatedScaledSpriteCommand(31, 160, 10, 30, 2);
    DrawStretchedSpriteCommand(31, 200, 10, 40, 40);
    DrawStretchedSpriteCommand(7, 0, 0, 40, 40);  // never loaded
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 240; ++x) ASSERT_EQ(Pixel(x, y), 0u) << x << "," << y;
  }
  ClearRuntimeError();
}

// GL is never asked for a pixel off the screen; some drivers fail on
// coordinates near the ends of the int range.
TEST_F(Screen, PixelsOffTheScreenReadAsZero) {
  FillRectCommand(0, 0, windowtest::kWidth - 1, windowtest::kHeight - 1, 0xffffff);
  const Number inf = std::numeric_limits<Number>::infinity();
  const Number width = windowtest::kWidth, height = windowtest::kHeight;
  const struct {
    Number x, y;
  } offScreen[] = {{2147483647, 0}, {1e300, 0},  {inf, 0},    {-inf, 5},  {width, 0},
                   {-1, 0},         {0, height}, {0, -1},     {0, -1e300}, {0, 1e300},
                   {5, -inf},       {-2147483648.0, -2147483648.0}};
  for (const auto& p : offScreen) EXPECT_EQ(GetPixelCommand(p.x, p.y), 0) << p.x << "," << p.y;
  EXPECT_EQ(GetPixelCommand(0, 0), 0xffffff);
  EXPECT_EQ(GetPixelCommand(width - 1, height - 1), 0xffffff);
}

TEST_F(Screen, NotANumberAlphaModeIsModeZero) {
  SetAlphaMode(-0.5);
  SetAlphaMode(std::numeric_limits<Number>::quiet_NaN());
  EXPECT_EQ(gScreen->GlobalAlpha(), 1.0f);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  FillRectCommand(0, 0, 3, 3, 0x123456);
  EXPECT_EQ(Pixel(1, 1), 0x123456u);
}

// A grab far off the screen still makes a sprite of the asked size; a
// viewport far above the screen stays above it and draws nothing.
TEST_F(Screen, GrabAndViewportTakeCoordinatesFarOffTheScreen) {
  const Number inf = std::numeric_limits<Number>::infinity();
  FillRectCommand(0, 0, windowtest::kWidth - 1, windowtest::kHeight - 1, 0xffffff);
  const struct {
    Number x, y;
  } farOff[] = {{1e300, 0}, {-1e300, 0}, {0, 1e300}, {0, -1e300}, {inf, -inf}, {-inf, inf}};
  for (const auto& p : farOff) {
    EXPECT_EQ(GrabSpriteCommand(40, p.x, p.y, 8, 4), 1) << p.x << "," << p.y;
    EXPECT_EQ(gScreen->ImageWidth(40), 8);
    EXPECT_EQ(gScreen->ImageHeight(40), 4);
  }
  SetViewportCommand(0, -1e300, 100, 100);
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_GE(viewport[1], windowtest::kHeight);  // window rows count from the bottom
  FillRectCommand(0, 0, 99, 99, 0x00ff00);
  SetViewportCommand(0, 0, 0, 0);
  EXPECT_EQ(Pixel(50, 50), 0xffffffu);
  gScreen->FreeSprite(40);
}

TEST_F(Screen, SlotsOutsideTheTablesAnswerTheirFailureValue) {
  Number width = 5, height = 5;
  SpriteSizeCommand(70000, width, height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  EXPECT_EQ(SaveSpriteCommand(-1, bmptest::TempPath("x.bmp").c_str()), 0);
  EXPECT_EQ(GrabSpriteCommand(65536, 0, 0, 4, 4), 0);
  EXPECT_EQ(SpriteCollisionCommand(-5, 0, 0, 1, 0, 0), 0);
  EXPECT_EQ(LoadNormalMapFile("no-such-map.bmp", 12), 0);
}

}  // namespace
