#include "fuzz/platform/handheld/DeviceFile.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "compat/wince/DeviceControl.h"
#include "compat/wince/Journal.h"

namespace {

// The device root: a private folder under the temporary directory, removed
// at exit. Plain characters, so it outlives every exit handler.
char gRoot[4096];

std::string InputPath() { return std::string(gRoot) + "/input"; }

void RemoveRoot() {
  std::remove(InputPath().c_str());
  rmdir(gRoot);
}

void MakeRoot() {
  if (gRoot[0] != 0) return;
  // Nobody reads the journal of calls back here, and every line kept in
  // memory would be scanned again by each run's leak check.
  device::KeepJournalInMemory(false);
  const char* tmp = std::getenv("TMPDIR");
  std::snprintf(gRoot, sizeof gRoot, "%s/fuzz-device-XXXXXX",
                tmp != nullptr && tmp[0] != 0 ? tmp : "/tmp");
  if (mkdtemp(gRoot) == nullptr || !device::Configure(std::string("root ") + gRoot)) std::abort();
  std::atexit(RemoveRoot);
}

}  // namespace

const char16_t* WriteInputFile(const uint8_t* data, size_t size) {
  MakeRoot();
  FILE* file = std::fopen(InputPath().c_str(), "wb");
  if (!file) std::abort();
  if (size) std::fwrite(data, 1, size, file);
  std::fclose(file);
  return u"\\input";
}
