#include "fuzz/platform/handheld/DeviceFile.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "compat/wince/DeviceControl.h"

namespace {

const std::string& RootFolder() {
  static const std::string root = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp ? tmp : "/tmp") + "/fuzz-device-XXXXXX";
    if (!mkdtemp(folder.data())) std::abort();
    if (!device::Configure("root " + folder)) std::abort();
    return folder;
  }();
  return root;
}

}  // namespace

const char16_t* WriteInputFile(const uint8_t* data, size_t size) {
  const std::string path = RootFolder() + "/input";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size) std::fwrite(data, 1, size, file);
  std::fclose(file);
  return u"\\input";
}
