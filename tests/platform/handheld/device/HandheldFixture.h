// Every test starts from a fresh default device and a closed display, with
// the device libraries unbound and an empty error log.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "compat/wince/DeviceControl.h"
#include "platform/handheld/DeviceLibraries.h"
#include "platform/handheld/HandheldDisplay.h"
#include "runtime/core/ErrorLog.h"

class HandheldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Fresh();
    device::Reset();
    DeleteErrorLog();
  }
  void TearDown() override { Fresh(); }

  static void Fresh() {
    gDisplay.Close();
    gDisplay = HandheldDisplay();
    ReleaseDeviceLibraries();
  }

  static void Profile(const std::string& lines) {
    std::string error;
    ASSERT_TRUE(device::Configure(lines, &error)) << error;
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

  // Journal lines naming `call`, in order.
  static std::vector<std::string> CallsTo(const std::string& call) {
    std::vector<std::string> found;
    for (const std::string& line : device::Journal())
      if (line.find(" " + call + "(") != std::string::npos) found.push_back(line);
    return found;
  }
};
