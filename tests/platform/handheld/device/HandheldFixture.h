// Every test starts from a fresh default device over its own root and a
// closed display, with the device libraries unbound and an empty error log.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "compat/wince/DeviceControl.h"
#include "platform/handheld/DeviceLibraries.h"
#include "platform/handheld/HandheldDisplay.h"
#include "runtime/core/ErrorLog.h"
#include "tests/platform/handheld/DeviceRootFixture.h"

class HandheldTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    Fresh();
    DeviceRootTest::SetUp();
    DeleteErrorLog();
  }
  void TearDown() override { Fresh(); }

  static void Fresh() {
    gDisplay.Close();
    gDisplay = HandheldDisplay();
    ReleaseDeviceLibraries();
  }

  // Opens the display as window creation does, landscape for a wide request.
  static void OpenDisplay(int16_t width, int16_t height) {
    BindDeviceLibraries();
    gDisplay.Open(nullptr, width, height, width > height ? 1 : 0);
  }

  static std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::ifstream in(ErrorLogPath());
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
};
