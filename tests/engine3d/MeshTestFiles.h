// Files and the error log for the mesh tests; every test program runs with
// its own TMPDIR, so the log and the fixtures live there.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/core/ErrorLog.h"

inline std::string TestPath(const std::string& name) { return TemporaryDirectory() + "/" + name; }

inline std::string WriteTestFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = TestPath(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

inline std::string WriteTestFile(const std::string& name, const std::string& text) {
  return WriteTestFile(name, std::vector<uint8_t>(text.begin(), text.end()));
}

inline std::vector<uint8_t> ReadTestFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ErrorLogText() {
  const std::vector<uint8_t> bytes = ReadTestFile(ErrorLogPath());
  return std::string(bytes.begin(), bytes.end());
}
