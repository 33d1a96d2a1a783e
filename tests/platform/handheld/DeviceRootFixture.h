// A fresh emulated handheld whose "\" is an empty folder of the run's own
// temporary directory, so that the files a test makes on the device are
// its own and are found on the host under the root.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

#include "compat/wince/DeviceControl.h"
#include "runtime/core/ErrorLog.h"
#include "tests/compat/wince/DeviceFixture.h"

class DeviceRootTest : public DeviceTest {
 protected:
  // `standingLines`: profile lines every reset of the device adds.
  explicit DeviceRootTest(std::string standingLines = "") : standingLines_(std::move(standingLines)) {}

  void SetUp() override {
    root_ = TemporaryDirectory() + "/device-root";
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    ResetDevice();
  }

  // A fresh device over the same root, with more profile lines.
  void ResetDevice(const std::string& lines = "") const {
    device::Reset();
    Profile("root " + root_ + "\n" + standingLines_ + lines);
  }

  // The host file behind a device path under the root.
  std::string HostPath(const std::string& devicePath) const {
    std::string path = root_;
    for (const char c : devicePath) path += c == '\\' ? '/' : c;
    return path;
  }

  // Writes a file at a device path, making the folders on the way.
  void WriteHostFile(const std::string& devicePath, std::string_view bytes) const {
    const std::filesystem::path path = HostPath(devicePath);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::string root_;

 private:
  std::string standingLines_;
};
