#include "runtime/files/OpenFileNoCase.h"

#include <dirent.h>
#include <strings.h>

#include <string>

namespace {

// Longest directory-less name searched in the working directory.
constexpr size_t kMaxBareName = 1024 - 3;

}  // namespace

FILE* OpenFileNoCase(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  if (FILE* file = fopen(path, mode)) return file;

  const std::string whole(path);
  const size_t slash = whole.rfind('/');
  std::string directory;
  std::string name;
  if (slash == std::string::npos) {
    if (whole.size() > kMaxBareName) return nullptr;
    directory = ".";
    name = whole;
  } else {
    // "/name" lives in the root directory.
    directory = slash == 0 ? "/" : whole.substr(0, slash);
    name = whole.substr(slash + 1);
  }

  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) {
    printf("cannot read directory %s - watch case sensitivity for directory names!\n", directory.c_str());
    return nullptr;
  }
  std::string found;
  while (const dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  if (found.empty()) return nullptr;
  const std::string target = slash == std::string::npos ? found : whole.substr(0, slash + 1) + found;
  return fopen(target.c_str(), mode);
}
