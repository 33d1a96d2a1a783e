#include "runtime/files/OpenFileNoCase.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// Longest directory-less name searched in the working directory.
constexpr size_t kMaxBareName = 1024 - 3;

// The open(2) flags of an fopen mode, without O_TRUNC: a file is emptied
// only once it is known to be a plain file. -1 for a mode that is none.
int OpenFlags(const char* mode) {
  const bool both = strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'r': return both ? O_RDWR : O_RDONLY;
    case 'w': return (both ? O_RDWR : O_WRONLY) | O_CREAT;
    case 'a': return (both ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default: return -1;
  }
}

}  // namespace

FILE* OpenRegularFile(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  const int flags = OpenFlags(mode);
  if (flags == -1) {
    errno = EINVAL;
    return nullptr;
  }
  const int fd = open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat info {};
  const bool plain = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (!plain || fcntl(fd, F_SETFL, flags & O_APPEND) != 0 || (mode[0] == 'w' && ftruncate(fd, 0) != 0)) {
    const int reason = plain ? errno : EISDIR;
    close(fd);
    errno = reason;
    return nullptr;
  }
  FILE* file = fdopen(fd, mode);
  if (file == nullptr) close(fd);
  return file;
}

std::string EntryOfAnyCase(const std::string& path, bool report) {
  const size_t slash = path.rfind('/');
  std::string directory;
  std::string name;
  if (slash == std::string::npos) {
    if (path.size() > kMaxBareName) return "";
    directory = ".";
    name = path;
  } else {
    // "/name" lives in the root directory.
    directory = slash == 0 ? "/" : path.substr(0, slash);
    name = path.substr(slash + 1);
  }

  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) {
    if (report)
      printf("cannot read directory %s - watch case sensitivity for directory names!\n", directory.c_str());
    return "";
  }
  std::string found;
  while (const dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  if (found.empty()) return "";
  return slash == std::string::npos ? found : path.substr(0, slash + 1) + found;
}

FILE* OpenFileNoCase(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  if (FILE* file = OpenRegularFile(path, mode)) return file;
  // Something of that very name that is no plain file is not looked past.
  if (errno == EISDIR) return nullptr;
  const std::string found = EntryOfAnyCase(path, true);
  return found.empty() ? nullptr : OpenRegularFile(found.c_str(), mode);
}
