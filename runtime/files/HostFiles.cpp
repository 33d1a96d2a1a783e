// The host's files: the case-blind open, extracts kept in a private folder
// made with mkdtemp under the temporary directory, created without following
// links and never over an existing file, and whole-file writes (HostReplace).
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/core/ErrorLog.h"
#include "runtime/files/FileOperations.h"
#include "runtime/files/HostReplace.h"
#include "runtime/files/OpenFileNoCase.h"

namespace {

bool RemoveHostFile(const char* path) { return remove(path) == 0; }

// The same file whatever name, link or other case of its name reached it
// (a write onto a name that exists only under another case goes to that
// entry). A source that cannot be looked at counts as the target, so that
// nothing is copied onto it.
bool HostNamesSource(const char* /*sourcePath*/, FILE* source, const char* targetPath) {
  struct stat sourceInfo {};
  struct stat targetInfo {};
  if (fstat(fileno(source), &sourceInfo) != 0) return true;
  std::string target = targetPath;
  if (lstat(targetPath, &targetInfo) != 0) {
    const std::string found = EntryOfAnyCase(target, false);
    if (!found.empty()) target = found;
  }
  return stat(target.c_str(), &targetInfo) == 0 && sourceInfo.st_dev == targetInfo.st_dev &&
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

// The working folder joined to a relative name, less its leading "./"
// steps. A working folder that cannot be read (deleted, or deeper than a
// path may be) gives none: the relative name would be taken later from
// whatever folder is current then.
bool HostFullPath(const char* name, std::string& result) {
  if (name[0] == '/') {
    result = name;
  } else {
    char folder[PATH_MAX];
    if (getcwd(folder, sizeof folder) == nullptr) return false;
    while (name[0] == '.' && name[1] == '/') {
      name += 2;
      while (*name == '/') ++name;
    }
    result = folder;
    if (result.back() != '/') result += '/';
    result += name;
  }
  return result.size() < PATH_MAX;
}

// In the target's folder, so that the replace is one rename.
std::string BesideHostTarget(const std::string& target, const std::string& name) {
  const size_t folderEnd = target.rfind('/');
  return (folderEnd == std::string::npos ? std::string() : target.substr(0, folderEnd + 1)) + name;
}

}  // namespace

extern const FileOperations kHostFileOperations = {
    .open = OpenFileNoCase,
    .remove = RemoveHostFile,
    .namesSource = HostNamesSource,
    .prepareExtractFolder = PreparePrivateFolder,
    .removeExtractFolder = RemovePrivateFolder,
    .createExtract = CreateExclusive,
    .fullPath = HostFullPath,
    .findWriteTarget = FindHostWriteTarget,
    .createReplacement = CreateHostReplacement,
    .replace = ReplaceHostFile,
    .newFilePath = BesideHostTarget,
};
