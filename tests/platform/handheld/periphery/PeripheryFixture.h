// A 240 x 320 portrait device with the screen object the program's static
// construction makes, the program's window up and the built-in font
// selected: pen positions on the window are screen positions. Pen
// scripts are made of taps (down in one frame, up in the next).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compat/wince/DeviceControl.h"
#include "platform/handheld/DeviceLibraries.h"
#include "platform/handheld/HandheldApp.h"
#include "platform/handheld/HandheldDisplay.h"
#include "platform/handheld/PointerState.h"
#include "platform/handheld/commands/Commands2D.h"
#include "platform/handheld/HandheldRuntime.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/screen2d/OpenGLRainbows.h"
#include "tests/platform/handheld/DeviceRootFixture.h"
#include "tests/platform/handheld/periphery/ProgramLoopStandIn.h"

struct Point {
  int x;
  int y;
};

class PeripheryTest : public DeviceRootTest {
 protected:
  PeripheryTest() : DeviceRootTest("clock virtual\n") {}

  void SetUp() override {
    DeviceRootTest::SetUp();
    DeleteErrorLog();
    gPointer = PointerState{};
    standin::Loop() = standin::ProgramLoop{};
  }

  void TearDown() override {
    delete gHandheldApp;
    gHandheldApp = nullptr;
    gDisplay.Close();
    gDisplay = HandheldDisplay();
    ReleaseDeviceLibraries();
  }

  static void OpenWindow() {
    gScreen.Construct();
    gHandheldApp = new HandheldApp();
    ASSERT_EQ(gHandheldApp->CreateMainWindow(reinterpret_cast<HINSTANCE>(0x1000), 240, 320, 0), 1);
    LoadFontFile(StringValue(""), 0);  // no such file: the built-in font
    SetFontCommand(0);
  }

  // Down in one frame, up in the next.
  static void Tap(Point p) {
    const std::string at = std::to_string(p.x) + " " + std::to_string(p.y);
    standin::Loop().script.push_back("pen-down " + at);
    standin::Loop().script.push_back("pen-up " + at);
  }
  static void Taps(const std::vector<Point>& points) {
    for (const Point& p : points) Tap(p);
  }
};
