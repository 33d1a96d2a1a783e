// The host's files: the case-blind open, and extracts kept in a private
// folder made with mkdtemp under the temporary directory, created without
// following links and never over an existing file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "runtime/core/ErrorLog.h"
#include "runtime/files/FileOperations.h"
#include "runtime/files/OpenFileNoCase.h"

namespace {

bool RemoveHostFile(const char* path) { return remove(path) == 0; }

// The same file whatever name or link reached it. A source that cannot be
// looked at counts as the target, so that nothing is copied onto it.
bool HostNamesSource(const char* /*sourcePath*/, FILE* source, const char* targetPath) {
  struct stat sourceInfo {};
  struct stat targetInfo {};
  if (fstat(fileno(source), &sourceInfo) != 0) return true;
  return stat(targetPath, &targetInfo) == 0 && sourceInfo.st_dev == targetInfo.st_dev &&
         sourceInfo.st_ino == targetInfo.st_ino;
}

// Whether folder is still the resolver's own: a directory, not a link,
// owned by this user. The separator goes first, or lstat would follow a link.
bool IsOwnDirectory(const std::string& folder) {
  const std::string path = folder.substr(0, folder.size() - 1);
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

// A cleaner of the temporary directory may have removed the private folder;
// a new one is made then.
bool PreparePrivateFolder(std::string& folder) {
  if (!folder.empty() && IsOwnDirectory(folder)) return true;
  std::string pattern = TemporaryDirectory() + "/corvane-media-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return false;
  folder = pattern + "/";
  return true;
}

void RemovePrivateFolder(const std::string& folder) { rmdir(folder.c_str()); }

FILE* CreateExclusive(const char* path) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, "wb");
  if (file == nullptr) close(fd);
  return file;
}

// With the permissions a plain create would give.
FILE* CreateNewHostFile(const char* path) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    unlink(path);
  }
  return file;
}

// The new file keeps the permissions the old one had.
bool RenameHostFile(const char* from, const char* to) {
  struct stat old {};
  if (stat(to, &old) == 0) {
    // Only a file is replaced: a device or pipe of that name (/dev/null
    // for the superuser) is not turned into a file.
    if (!S_ISREG(old.st_mode)) return false;
    chmod(from, old.st_mode & 07777);
  }
  return rename(from, to) == 0;
}

}  // namespace

extern const FileOperations kHostFileOperations = {
    OpenFileNoCase,      RemoveHostFile,  HostNamesSource,    PreparePrivateFolder,
    RemovePrivateFolder, CreateExclusive, CreateNewHostFile,  RenameHostFile,
    "/",
};
