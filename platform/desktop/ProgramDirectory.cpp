#include "platform/desktop/ProgramDirectory.h"

#include <climits>
#include <cstdlib>

#include "runtime/files/ProgramFolder.h"

std::string DirectoryOfPath(const std::string& path) {
  return path.substr(0, ProgramFolderLength(path.c_str(), path.size()));
}

std::string ProgramDirectory() {
  const char* program = getenv("_");
  if (program == nullptr) return "";
  char resolved[PATH_MAX];
  if (realpath(program, resolved) == nullptr) return "";
  return DirectoryOfPath(resolved);
}
