// The input is a line file on disk: every line is read as text and a few as
// numbers, a put changes it, the write-back rewrites it with CR LF line ends
// and the rewritten file is loaded again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/core/ErrorLog.h"
#include "runtime/files/LineFileCache.h"

namespace {

std::string gDirectory;
std::string gPath;

void RemoveDirectory() {
  unlink(gPath.c_str());
  rmdir(gDirectory.c_str());
}

bool Prepare() {
  if (!gDirectory.empty()) return true;
  std::string pattern = TemporaryDirectory() + "/corvane-linefuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return false;
  gDirectory = pattern;
  gPath = gDirectory + "/lines.txt";
  atexit(RemoveDirectory);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!Prepare()) return 0;
  FILE* file = fopen(gPath.c_str(), "wb");
  if (file == nullptr) return 0;
  fwrite(data, 1, size, file);
  fclose(file);

  StringValue text;
  for (int32_t i = 0; i < LineFileCache::kLines; ++i) LineGet(gPath.c_str(), i, text);
  Number number = 0;
  const Number chosen = size > 0 ? data[0] : 0;
  LineGetNumber(StringValue(gPath.c_str()), chosen, number);
  LineGetNumber(StringValue(gPath.c_str()), 0, number);

  // The put takes the input's own bytes as its text, long ones included.
  const std::string put(reinterpret_cast<const char*>(data), size < 3000 ? size : 3000);
  LinePut(gPath.c_str(), size > 1 ? data[1] : 0, put.c_str());
  FlushLineFile();
  LineGet(gPath.c_str(), 0, text);
  FlushLineFile();
  return 0;
}
