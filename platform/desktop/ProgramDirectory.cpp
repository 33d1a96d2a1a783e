/*
 * Finds the executable's folder by resolving the shell's "_" entry and using it only when it names
 * the same file as the kernel's executable link; otherwise it resolves that link itself.
 */
#include "platform/desktop/ProgramDirectory.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "runtime/files/ProgramFolder.h"

namespace {

// The link the kernel keeps to the running executable's file.
constexpr char kOwnExecutable[] = "/proc/self/exe";

// Two paths name one file when both stat and share device and inode; a path that fails stat never
// matches.
bool SameFile(const char* a, const char* b) {
  struct stat first {};
  struct stat second {};
  return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace

std::string DirectoryOfPath(const std::string& path) {
  return path.substr(0, ProgramFolderLength(path.c_str(), path.size()));
}

std::string ProgramDirectoryOf(const char* named, const char* executable) {
  char resolved[PATH_MAX];
  if (named != nullptr && realpath(named, resolved) != nullptr && SameFile(resolved, executable))
    return DirectoryOfPath(resolved);
  if (realpath(executable, resolved) != nullptr) return DirectoryOfPath(resolved);
  return "";
}

std::string ProgramDirectory() { return ProgramDirectoryOf(getenv("_"), kOwnExecutable); }
