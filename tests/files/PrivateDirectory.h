// Each test runs in a private directory made with mkdtemp: it becomes the
// working directory and the temporary directory (TMPDIR), and is removed
// with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/ScopedSetting.h"

class PrivateDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = getenv("TMPDIR");
    static const std::string root = base != nullptr && base[0] != 0 ? base : "/tmp";
    std::string pattern = root + "/corvane-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    bool entered = false;
    workingDirectory_.emplace(ChangeDirectoryForScope(dir_, &entered));
    ASSERT_TRUE(entered) << dir_;
    tmpdir_.emplace(SetEnvForScope("TMPDIR", dir_.c_str()));
  }
  void TearDown() override {
    workingDirectory_.reset();
    tmpdir_.reset();
    std::filesystem::remove_all(dir_);
  }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  std::string dir_;
  std::optional<ScopedSetting> workingDirectory_;
  std::optional<ScopedSetting> tmpdir_;
};
