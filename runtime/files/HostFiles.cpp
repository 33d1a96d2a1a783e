// The host's files: the case-blind open, and extracts kept in a private
// folder made with mkdtemp under the temporary directory, created without
// following links and never over an existing file.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/core/ErrorLog.h"
#include "runtime/files/FileOperations.h"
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

// How many links a write follows to its file before it gives up, as the
// system's own lookup does.
constexpr int kLinksFollowed = 40;

// The file a whole-file write of `name` replaces. Where the old open for
// writing wrote into the file in place, the new one is renamed over it: so
// a link is followed here to the file it leads to, and the name of another
// case that the case-blind open would have reached is taken.
bool FindHostWriteTarget(const char* name, std::string& target) {
  target = name;
  struct stat info {};
  if (lstat(target.c_str(), &info) != 0) {
    if (errno != ENOENT) return false;
    const std::string found = EntryOfAnyCase(target, false);
    if (!found.empty()) target = found;
  }
  for (int links = 0;; ++links) {
    // Nothing there, or a link that leads nowhere: the write makes the file.
    if (lstat(target.c_str(), &info) != 0) return errno == ENOENT;
    if (!S_ISLNK(info.st_mode)) break;
    if (links == kLinksFollowed) return false;
    std::string leadsTo(static_cast<size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1, '\0');
    const ssize_t length = readlink(target.c_str(), leadsTo.data(), leadsTo.size());
    if (length <= 0 || static_cast<size_t>(length) >= leadsTo.size()) return false;
    leadsTo.resize(static_cast<size_t>(length));
    const size_t slash = target.rfind('/');
    target = leadsTo[0] == '/' || slash == std::string::npos ? leadsTo : target.substr(0, slash + 1) + leadsTo;
  }
  // What the old open for writing refused is refused: anything but a plain
  // file, and a file this program may not write (an open that writes
  // nothing and empties nothing tells).
  if (!S_ISREG(info.st_mode)) return false;
  const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool plain = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  close(fd);
  return plain;
}

// Created with the old file's owner and permissions, so that the content
// is never readable by more than the old file let read; else with those a
// plain create gives.
FILE* CreateHostReplacement(const char* path, const std::string& target) {
  struct stat old {};
  const bool replaces = stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  const mode_t mode = replaces ? old.st_mode & 07777 : 0666;
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
  if (fd < 0) return nullptr;
  if (replaces) {
    // Only the superuser may give a file away; others keep it theirs.
    mode_t kept = mode;
    if ((old.st_uid != geteuid() || old.st_gid != getegid()) && fchown(fd, old.st_uid, old.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // The new file's group is not the old one's: to the old file that
      // group was anybody, so it gets no more than the others' bits.
      kept = (mode & ~mode_t{070}) | ((mode & 07) << 3);
    }
    // The umask narrowed the create; the old file's own bits are restored.
    fchmod(fd, kept);
  }
  FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    unlink(path);
  }
  return file;
}

// In the target's folder, so that the replace is one rename.
std::string BesideHostTarget(const std::string& target, const std::string& name) {
  const size_t folderEnd = target.rfind('/');
  return (folderEnd == std::string::npos ? std::string() : target.substr(0, folderEnd + 1)) + name;
}

// Only a plain file is replaced: a folder, device or pipe that took the
// target's name meanwhile (/dev/null for the superuser) stays what it is.
bool ReplaceHostFile(const char* from, const std::string& target) {
  struct stat old {};
  if (lstat(target.c_str(), &old) == 0 && !S_ISREG(old.st_mode)) return false;
  return rename(from, target.c_str()) == 0;
}

}  // namespace

extern const FileOperations kHostFileOperations = {
    .open = OpenFileNoCase,
    .remove = RemoveHostFile,
    .namesSource = HostNamesSource,
    .prepareExtractFolder = PreparePrivateFolder,
    .removeExtractFolder = RemovePrivateFolder,
    .createExtract = CreateExclusive,
    .findWriteTarget = FindHostWriteTarget,
    .createReplacement = CreateHostReplacement,
    .replace = ReplaceHostFile,
    .newFilePath = BesideHostTarget,
};
