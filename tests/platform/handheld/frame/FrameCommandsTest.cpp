// The frame commands on a running application object, in-process on the
// emulated handheld with a virtual clock that stands still unless moved.
#include <gtest/gtest.h>

#include "compat/wince/DeviceControl.h"
#include "platform/handheld/FrameCommands.h"
#include "platform/handheld/HandheldDisplay.h"
#include "platform/handheld/HandheldRuntime.h"
#include "runtime/screen2d/OpenGLRainbows.h"

namespace {

class FrameCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device::Reset();
    std::string error;
    ASSERT_TRUE(device::Configure("clock virtual\nclock-step-us 0", &error)) << error;
    // The present call resets the screen object, which the program's static
    // construction makes.
    gScreen.Construct();
    gHandheldApp = new HandheldApp();
    ASSERT_EQ(gHandheldApp->CreateMainWindow(nullptr, 240, 320, 0), 1);
    RestartFrameClock();
  }
  void TearDown() override {
    delete gHandheldApp;
    gHandheldApp = nullptr;
    gDisplay.Close();
    gDisplay = HandheldDisplay();
    gScreen.Destroy();
  }
};

TEST_F(FrameCommandsTest, FrameLimitKeepsTheLowSixteenBitsOfTheWholePart) {
  struct Case {
    Number fps;
    double period;
  };
  for (const Case& c : {Case{60, 1000.0 / 60}, Case{65536 + 60, 1000.0 / 60}, Case{65536, 2},
                        Case{30.9f, 1000.0 / 30}, Case{0, 2}, Case{-5, 2}, Case{1e9f, 2}}) {
    SetFrameLimit(c.fps);
    EXPECT_DOUBLE_EQ(gHandheldApp->Schedule().FramePeriod(), c.period) << c.fps;
  }
}

TEST_F(FrameCommandsTest, TimersCountFromStartUpAndTheFrameTimerIsNeverBelowOne) {
  // No time since the stamps: 1, never 0.
  EXPECT_EQ(FrameTimer(), 1);
  EXPECT_EQ(ElapsedTimer(), 0);
  device::AdvanceClock(250);
  EXPECT_EQ(FrameTimer(), 250);
  EXPECT_EQ(ElapsedTimer(), 250);
  // The frame timer spans the two latest present stamps.
  gFrameClock.olderPresent = gFrameClock.newerPresent = 200;
  EXPECT_EQ(FrameTimer(), 50);
  EXPECT_EQ(ElapsedTimer(), 250);
  gFrameClock.olderPresent = 400;
  EXPECT_EQ(FrameTimer(), 1);
}

TEST_F(FrameCommandsTest, ViewportSetsTheClipUntilTheNextCall) {
  SetViewportCommand(10.9f, 20, 100.5f, 50);
  EXPECT_EQ(gDisplay.originX, 10);
  EXPECT_EQ(gDisplay.originY, 20);
  EXPECT_EQ(gDisplay.clipWidth, 100);
  EXPECT_EQ(gDisplay.clipHeight, 50);
  // A size below 1 selects the whole screen.
  SetViewportCommand(10, 20, 0, 50);
  EXPECT_EQ(gDisplay.originX, 0);
  EXPECT_EQ(gDisplay.clipWidth, 240);
  EXPECT_EQ(gDisplay.clipHeight, 320);
}

// The close button is drawn past the viewport, which the present call puts
// back exactly: one wholly off the screen still draws nothing afterwards.
TEST_F(FrameCommandsTest, ViewportOffTheScreenSurvivesThePresentCall) {
  std::string error;
  ASSERT_TRUE(device::Configure("clock-step-us 1000", &error)) << error;  // the frame wait ends
  SetViewportCommand(300, 10, 100, 100);
  const HandheldDisplay before = gDisplay;
  EXPECT_EQ(before.clipWidth, 0);
  PresentFrame();
  EXPECT_EQ(gDisplay.originX, before.originX);
  EXPECT_EQ(gDisplay.originY, before.originY);
  EXPECT_EQ(gDisplay.clipWidth, before.clipWidth);
  EXPECT_EQ(gDisplay.clipHeight, before.clipHeight);
}

TEST_F(FrameCommandsTest, ExitSwitchFollowsTheValue) {
  for (const Number value : {0.0f, 0.5f, -1.0f, 0.0f}) {
    SetExitAllowed(value);
    EXPECT_EQ(gHandheldApp->ExitAllowed(), value != 0 ? 1 : 0) << value;
  }
}

TEST(ExitCornerTest, PortraitTopRightAndLandscapeBottomRight) {
  struct Case {
    int32_t x, y, width, height;
    uint8_t landscape;
    bool inCorner;
  };
  for (const Case& c : {Case{227, 14, 240, 320, 0, true}, Case{226, 14, 240, 320, 0, false},
                        Case{227, 15, 240, 320, 0, false}, Case{239, 0, 240, 320, 0, true},
                        Case{307, 227, 320, 240, 1, true}, Case{307, 14, 320, 240, 1, false},
                        Case{307, 226, 320, 240, 1, false}, Case{306, 239, 320, 240, 1, false}})
    EXPECT_EQ(InExitCorner(c.x, c.y, c.width, c.height, c.landscape), c.inCorner) << c.x << ", " << c.y;
}

}  // namespace
