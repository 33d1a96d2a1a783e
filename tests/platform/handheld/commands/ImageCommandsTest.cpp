// Loading, grabbing and saving sprites through the commands, with BMP files
// on the device under names the media lookup resolves.
#include "platform/handheld/commands/Commands2D.h"
#include "runtime/core/RuntimeErrorState.h"
#include "tests/platform/handheld/commands/CommandsFixture.h"

namespace {

using ImageCommandsTest = CommandsTest;

constexpr uint32_t kKeyRgb = 0xFF0080;  // red 255, blue 128: RGB565 0xF810

// The same picture stored bottom-up and top down draws the same way up.
TEST_F(ImageCommandsTest, LoadedSpriteTakesTheWholeImageWithItsKeyColour) {
  for (const bool topDown : {false, true}) {
    SCOPED_TRACE(topDown ? "top down" : "bottom-up");
    WriteDeviceFile("pic.bmp", Bmp24({{0xFF0000, kKeyRgb, 0xFF0000}, {0x0000FF, 0x0000FF, 0x0000FF}}, topDown));
    SpritesChangedFlag = 0;
    LoadSpriteFile("pic.bmp", 7);
    EXPECT_EQ(SpritesChangedFlag, 1);
    Number width = 0, height = 0;
    SpriteSizeCommand(7, width, height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    DrawSpriteCommand(7, 4 * topDown, 0);
    EXPECT_EQ(Screen(4 * topDown, 0), kRed);
    EXPECT_EQ(Screen(4 * topDown + 1, 0), kPaper) << "the key colour is transparent";
    EXPECT_EQ(Screen(4 * topDown + 1, 1), kBlue);
  }
}

TEST_F(ImageCommandsTest, NormalMapLoadsTheSpriteAndAnswersWhetherItHasAPicture) {
  WriteDeviceFile("pic.bmp", SolidBmp(2, 2, 0xFF0000));
  EXPECT_EQ(LoadNormalMapFile("pic.bmp", 4), 1);
  EXPECT_EQ(SpriteImages[4].width, 2);
  EXPECT_EQ(LoadNormalMapFile("missing.bmp", 5), 0);
}

// An unresolved name leaves the sprite as it was; a file that resolves but
// cannot be read leaves the sprite empty. Both are failed loads, error 3.
TEST_F(ImageCommandsTest, FailedLoadsLeaveNoPictureAndErrorThree) {
  WriteDeviceFile("pic.bmp", SolidBmp(2, 2, 0xFF0000));
  WriteDeviceFile("broken.bmp", {'B', 'M', 1, 2, 3});
  LoadSpriteFile("pic.bmp", 1);
  SpritesChangedFlag = 0;
  LoadSpriteFile("missing.bmp", 1);
  EXPECT_EQ(SpritesChangedFlag, 0);
  EXPECT_EQ(SpriteImages[1].width, 2) << "an unresolved name leaves the sprite";
  ClearRuntimeError();
  LoadSpriteFile("broken.bmp", 1);
  EXPECT_FALSE(SpriteImages[1].HasPixels());
  LoadBackgroundFile("broken.bmp");
  LoadFontFile("broken.bmp", 1);
  EXPECT_EQ(gRuntimeErrorState.errorCode, kErrorLoadFailed);
  Number width = -1, height = -1;
  SpriteSizeCommand(1, width, height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  SpriteSizeCommand(2, width, height);  // never loaded
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
}

TEST_F(ImageCommandsTest, LoadIntoASpriteNumberOutsideTheTableChangesNothing) {
  WriteDeviceFile("pic.bmp", SolidBmp(2, 2, 0x0000FF));
  Solid(SpriteImages[0], 1, 1, kRed);
  for (const Number n : {4096.0f, -4096.0f}) {
    LoadSpriteFile("pic.bmp", n);
    EXPECT_EQ(GrabSpriteCommand(n, 0, 0, 2, 2), 0) << n;
    EXPECT_EQ(SaveSpriteCommand(n, "out.bmp"), 0) << n;
  }
  EXPECT_EQ(SpritesChangedFlag, 0);
  EXPECT_EQ(SpriteImages[0].width, 1);
  EXPECT_EQ(Pixel(SpriteImages[0], 0, 0), kRed);
  EXPECT_TRUE(ReadDeviceFile("out.bmp").empty());
}

// A grab keeps what is on the screen; pixels outside it are 0, and an area
// wholly off the screen gives a sprite with a size and nothing to draw.
TEST_F(ImageCommandsTest, GrabReachingOffTheScreen) {
  FillRectCommand(0, 0, 1, 1, 255);
  EXPECT_EQ(GrabSpriteCommand(3, -2, -2, 4, 4), 1);
  EXPECT_EQ(SpritesChangedFlag, 1);
  ASSERT_EQ(SpriteImages[3].width, 4);
  EXPECT_EQ(Pixel(SpriteImages[3], 2, 2), kRed);
  EXPECT_EQ(Pixel(SpriteImages[3], 3, 3), kRed);
  EXPECT_EQ(Pixel(SpriteImages[3], 0, 0), 0);

  EXPECT_EQ(GrabSpriteCommand(3, -100, -100, 10, 10), 0);
  EXPECT_FALSE(SpriteImages[3].HasPixels());
  UseBackBuffer(kWidth, kHeight);
  DrawSpriteCommand(3, 0, 0);
  EXPECT_TRUE(ScreenIsPaper());
}

// Without a back buffer a grab answers 0, like every draw and grab without
// a display, though the slot keeps the picture it had.
TEST_F(ImageCommandsTest, GrabWithoutABackBufferAnswersZero) {
  Solid(SpriteImages[3], 2, 2, kRed);
  gDisplay.backBuffer = nullptr;
  EXPECT_EQ(GrabSpriteCommand(3, 0, 0, 4, 4), 0);
  EXPECT_EQ(SpriteImages[3].width, 2);
}

// The save commands answer 1 only when the whole file was written.
TEST_F(ImageCommandsTest, SavesAnswerWhetherTheFileWasWrittenWhole) {
  Solid(SpriteImages[1], 2, 2, kRed);
  const size_t spriteFile = 54 + 2 * 8;            // rows of 6 bytes padded to 8
  const size_t screenFile = 54 + kHeight * kWidth * 3;
  EXPECT_EQ(SaveSpriteCommand(1, "sprite.bmp"), 1);
  EXPECT_EQ(ReadDeviceFile("sprite.bmp").size(), spriteFile);
  EXPECT_EQ(SaveScreenCommand("screen.bmp"), 1);
  EXPECT_EQ(ReadDeviceFile("screen.bmp").size(), screenFile);
  EXPECT_EQ(SaveSpriteCommand(2, "empty.bmp"), 0) << "a sprite without a picture";

  // Out of room, old files of those names keep every byte.
  const std::vector<uint8_t> old(1200, 'o');
  WriteDeviceFile("sprite.bmp", old);
  WriteDeviceFile("screen.bmp", old);
  std::string error;
  ASSERT_TRUE(device::Configure("write-limit 60", &error)) << error;
  EXPECT_EQ(SaveSpriteCommand(1, "sprite.bmp"), 0);
  EXPECT_EQ(SaveScreenCommand("screen.bmp"), 0);
  EXPECT_EQ(ReadDeviceFile("sprite.bmp"), old);
  EXPECT_EQ(ReadDeviceFile("screen.bmp"), old);
}

}  // namespace
