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

class PrivateDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = getenv("TMPDIR");
    static const std::string root = base != nullptr && base[0] != 0 ? base : "/tmp";
    std::string pattern = root + "/corvane-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    setenv("TMPDIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    setenv("TMPDIR", std::filesystem::path(dir_).parent_path().c_str(), 1);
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
  std::filesystem::path previous_;
};
