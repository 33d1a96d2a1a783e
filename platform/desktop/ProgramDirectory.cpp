#include "platform/desktop/ProgramDirectory.h"

#include <climits>
#include <cstdlib>

std::string DirectoryOfPath(const std::string& path) {
  for (size_t i = path.size(); i-- > 1;) {
    if (path[i] == '/' || path[i] == '\\') return path.substr(0, i);
  }
  return path;
}

std::string ProgramDirectory() {
  const char* program = getenv("_");
  if (program == nullptr) return "";
  char resolved[PATH_MAX];
  if (realpath(program, resolved) == nullptr) return "";
  return DirectoryOfPath(resolved);
}
