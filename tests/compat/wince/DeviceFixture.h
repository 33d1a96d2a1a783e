// Every test starts from a fresh default device.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compat/wince/DeviceControl.h"

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { device::Reset(); }

  static void Profile(const std::string& lines) {
    std::string error;
    ASSERT_TRUE(device::Configure(lines, &error)) << error;
  }

  // Journal lines naming `call`, in order.
  static std::vector<std::string> CallsTo(const std::string& call) {
    std::vector<std::string> found;
    for (const std::string& line : device::Journal())
      if (line.find(" " + call + "(") != std::string::npos) found.push_back(line);
    return found;
  }
};
