// A library the test game binds. When the program closes it at exit, it
// copies what the file "order.txt" in the temporary directory holds at that
// moment to "probe.txt" beside it, so a test can see which exit handlers
// had already run.
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int corvane_exit_probe() { return 1; }

namespace {

std::string TemporaryPath(const char* name) {
  const char* dir = getenv("TMPDIR");
  return std::string(dir != nullptr && dir[0] != 0 ? dir : "/tmp") + "/" + name;
}

__attribute__((destructor)) void CopyOrderFileOnUnload() {
  FILE* from = fopen(TemporaryPath("order.txt").c_str(), "rb");
  FILE* to = fopen(TemporaryPath("probe.txt").c_str(), "wb");
  if (to == nullptr) {
    if (from != nullptr) fclose(from);
    return;
  }
  if (from != nullptr) {
    char buffer[256];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, from)) > 0) fwrite(buffer, 1, n, to);
    fclose(from);
  }
  fclose(to);
}

}  // namespace
