#include "runtime/files/HostReplace.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/files/HostFileAccess.h"
#include "runtime/files/OpenFileNoCase.h"

namespace {

// How many links a write follows to its file before it gives up, as the
// system's own lookup does.
constexpr int kLinksFollowed = 40;

// An open of an existing file that neither waits (for a pipe's reader or a
// lease) nor takes a terminal, and stops at a link.
constexpr int kLookAtOld = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC;

// A folder that anybody may write and only an entry's owner may delete from
// (/tmp) may hold links that another user put there to send this program's
// writes elsewhere. Such a link is followed only when this user or the
// folder's owner made it. A standard system guards every open the same way
// (fs.protected_symlinks), and the open for writing this replaces had that
// guard; the links followed here by hand get it whatever the machine's
// setting.
bool MayFollowLink(const std::string& link, const struct stat& linkInfo) {
  const size_t slash = link.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : link.substr(0, slash);
  struct stat folderInfo {};
  if (stat(folder.c_str(), &folderInfo) != 0) return false;
  constexpr mode_t kOpenToAll = S_ISVTX | S_IWOTH;
  if ((folderInfo.st_mode & kOpenToAll) != kOpenToAll) return true;
  if (linkInfo.st_uid == geteuid() || linkInfo.st_uid == folderInfo.st_uid) return true;
  errno = EACCES;
  return false;
}

// A new file that no old one's access shapes: a plain create's permissions.
int CreatePlain(const char* path) { return open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666); }

// A new file with the old one's access. It is its owner's alone until its
// group is settled, so nobody can open it before then and read it later.
int CreateLike(const char* path, int old) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0 || GiveAccessOf(fd, old)) return fd;
  const int error = errno;
  close(fd);
  unlink(path);
  errno = error;
  return -1;
}

}  // namespace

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
    if (links == kLinksFollowed || !MayFollowLink(target, info)) return false;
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
  const int fd = open(target.c_str(), kLookAtOld);
  if (fd < 0) return false;
  const bool plain = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  close(fd);
  if (!plain) return false;
  // Another user's file would become this user's: only the superuser can
  // give the new one back to its owner (CreateHostReplacement makes sure).
  if (info.st_uid != geteuid() && geteuid() != 0) {
    errno = EPERM;
    return false;
  }
  return true;
}

// Owner, group, permissions and ACL are read from one open of the old file,
// so that they are all of the same file.
FILE* CreateHostReplacement(const char* path, const std::string& target) {
  int fd = -1;
  const int old = open(target.c_str(), kLookAtOld);
  if (old >= 0) {
    struct stat info {};
    if (fstat(old, &info) == 0 && S_ISREG(info.st_mode)) fd = CreateLike(path, old);
    close(old);
  } else if (errno == ENOENT) {
    fd = CreatePlain(path);
  }
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    unlink(path);
  }
  return file;
}

// Only a plain file is replaced: a folder, device or pipe that took the
// target's name meanwhile (/dev/null for the superuser) stays what it is.
bool ReplaceHostFile(const char* from, const std::string& target) {
  struct stat old {};
  if (lstat(target.c_str(), &old) == 0 && !S_ISREG(old.st_mode)) return false;
  return rename(from, target.c_str()) == 0;
}
