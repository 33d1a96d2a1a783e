// The background: loading, grabbing, clearing, the frame refill it installs
// and the fade, on the small back buffer and on an opened display.
#include "platform/handheld/HandheldApp.h"
#include "platform/handheld/commands/Commands2D.h"
#include "tests/platform/handheld/commands/CommandsFixture.h"

namespace {

using BackgroundCommandsTest = CommandsTest;

// A picture smaller than the screen covers only its own part of it; one
// larger is cut to the screen.
TEST_F(BackgroundCommandsTest, LoadedBackgroundCoversWhatItHas) {
  WriteDeviceFile("small.bmp", SolidBmp(10, 4, 0xFF0000));
  WriteDeviceFile("large.bmp", SolidBmp(30, 20, 0x0000FF));
  LoadBackgroundFile("small.bmp");
  EXPECT_EQ(InkedColumns(3), Range(0, 9));
  EXPECT_EQ(InkedRows(9), Range(0, 3));
  EXPECT_EQ(Screen(0, 0), kRed);

  LoadBackgroundFile("large.bmp");
  EXPECT_EQ(BackgroundSprite.width, kWidth);
  EXPECT_EQ(BackgroundSprite.height, kHeight);
  EXPECT_EQ(Screen(kWidth - 1, kHeight - 1), kBlue);
}

TEST_F(BackgroundCommandsTest, UnresolvedBackgroundDoesNothing) {
  LoadBackgroundFile("missing.bmp");
  FadeToBackground("missing.bmp");
  EXPECT_TRUE(ScreenIsPaper());
  EXPECT_EQ(BackgroundSprite.height, 0);
  EXPECT_TRUE(standin::presented.empty());
}

// The background refills the back buffer until the screen is cleared.
TEST_F(BackgroundCommandsTest, GrabbedBackgroundRefillsUntilCleared) {
  FillRectCommand(0, 0, 3, 3, 255);
  GrabBackgroundCommand();
  FillRectCommand(0, 0, kWidth, kHeight, 255.0f * 65536);
  ASSERT_TRUE(RefillFromBackground());
  EXPECT_EQ(Screen(0, 0), kRed);
  EXPECT_EQ(Screen(5, 5), kPaper);

  ClearScreenCommand();
  EXPECT_EQ(BackgroundSprite.height, 0);
  EXPECT_EQ(Screen(5, 5), 0);
  EXPECT_FALSE(RefillFromBackground());
}

// An application whose frames start from the background.
class AppBackgroundTest : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    std::string error;
    ASSERT_TRUE(device::Configure("clock virtual", &error)) << error;
    gDisplay.backBuffer = nullptr;
    gHandheldApp = new HandheldApp();
    ASSERT_EQ(gHandheldApp->CreateMainWindow(nullptr, 240, 320, 0), 1);
    ASSERT_NE(gDisplay.backBuffer, nullptr);
  }
  void TearDown() override {
    delete gHandheldApp;
    gHandheldApp = nullptr;
    gDisplay.Close();
    gDisplay = HandheldDisplay();
    CommandsTest::TearDown();
  }
  static uint16_t BackPixel(int32_t x, int32_t y) { return gDisplay.backBuffer[y * gDisplay.width + x]; }
};

TEST_F(AppBackgroundTest, BackgroundCommandsMakeFramesStartFromTheBackground) {
  WriteDeviceFile("back.bmp", SolidBmp(240, 320, 0xFF0000));
  EXPECT_EQ(gHandheldApp->InstalledRefill(), nullptr);
  LoadBackgroundFile("back.bmp");
  EXPECT_EQ(gHandheldApp->InstalledRefill(), &RefillFromBackground);
  FillRectCommand(0, 0, 10, 10, 255.0f * 65536);
  gHandheldApp->PresentBackBuffer();
  EXPECT_EQ(BackPixel(5, 5), kRed);
}

// Sixteen frames add the old picture at 255 - l and the new at l for
// l = 1, 17 .. 241; then the new picture is shown and becomes the
// background. Adding mid grey onto itself at the first frame gives white.
TEST_F(AppBackgroundTest, FadeBrightensThenShowsTheNewBackground) {
  WriteDeviceFile("new.bmp", SolidBmp(240, 320, 0x0000F8));
  FillRectCommand(0, 0, 239, 319, 0x808080);
  ASSERT_EQ(BackPixel(0, 0), 0x8410);
  FadeToBackground("new.bmp");

  std::vector<int16_t> levels;
  for (const standin::Presented& frame : standin::presented) levels.push_back(frame.alphaLevel);
  std::vector<int16_t> expected;
  for (int16_t level = 1; level <= 241; level += 16) expected.push_back(level);
  expected.push_back(0);
  EXPECT_EQ(levels, expected);
  ASSERT_FALSE(standin::presented.empty());
  EXPECT_EQ(standin::presented.front().firstPixel, 0xFFFF);
  EXPECT_EQ(standin::presented.back().firstPixel, kBlue);
  EXPECT_EQ(BackPixel(239, 319), kBlue);
  EXPECT_EQ(BackgroundSprite.height, 320);
  FillRectCommand(0, 0, 10, 10, 255);
  gHandheldApp->PresentBackBuffer();
  EXPECT_EQ(BackPixel(5, 5), kBlue);
}

}  // namespace
