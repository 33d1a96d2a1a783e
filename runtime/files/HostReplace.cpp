#include "runtime/files/HostReplace.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "compat/hostfiles/HostFileAccess.h"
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

// The parts of `path` after its first separators, last part first, so that
// the next one to walk is at the back; "." and empty parts name nothing.
void PushParts(const std::string& path, std::vector<std::string>& parts) {
  size_t end = path.size();
  while (end > 0) {
    const size_t slash = path.rfind('/', end - 1);
    const size_t begin = slash == std::string::npos ? 0 : slash + 1;
    const std::string part = path.substr(begin, end - begin);
    if (!part.empty() && part != ".") parts.push_back(part);
    if (slash == std::string::npos) break;
    end = slash;
  }
}

std::string Joined(const std::string& folder, const std::string& part) {
  if (folder.empty()) return part;
  return folder.back() == '/' ? folder + part : folder + "/" + part;
}

// The way up from a folder that holds no link: its parent, or one more ".."
// above the working folder.
std::string Parent(const std::string& folder) {
  if (folder == "/") return folder;
  const size_t slash = folder.rfind('/');
  const std::string last = slash == std::string::npos ? folder : folder.substr(slash + 1);
  if (folder.empty() || last == "..") return Joined(folder, "..");
  return slash == std::string::npos ? std::string() : slash == 0 ? "/" : folder.substr(0, slash);
}

// `name` with every link on its way replaced by what it leads to, one part
// at a time as the system's lookup goes: the links to folders on the way as
// well as the last part's, each held to MayFollowLink. The parts after one
// that does not exist are kept as they are: there is no link among them.
// False, with errno, for a link that may not be followed or too many, and
// for a name that can only be a folder's (ending in "/", "." or "..") or
// goes on past a file.
bool WithoutLinks(const std::string& name, std::string& path) {
  const size_t lastPart = name.rfind('/') + 1;
  if (lastPart == name.size() || name.compare(lastPart, std::string::npos, ".") == 0 ||
      name.compare(lastPart, std::string::npos, "..") == 0) {
    errno = EISDIR;
    return false;
  }
  std::vector<std::string> parts;
  PushParts(name, parts);
  path = !name.empty() && name[0] == '/' ? "/" : "";
  for (int links = 0; !parts.empty();) {
    const std::string part = parts.back();
    parts.pop_back();
    if (part == "..") {
      path = Parent(path);
      continue;
    }
    const std::string next = Joined(path, part);
    struct stat info {};
    if (lstat(next.c_str(), &info) != 0) {
      if (errno != ENOENT) return false;
      path = next;
      for (auto rest = parts.rbegin(); rest != parts.rend(); ++rest) path = Joined(path, *rest);
      return true;
    }
    if (!S_ISLNK(info.st_mode)) {
      if (!parts.empty() && !S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
      }
      path = next;
      continue;
    }
    if (links++ == kLinksFollowed) {
      errno = ELOOP;
      return false;
    }
    if (!MayFollowLink(next, info)) return false;
    std::string leadsTo(static_cast<size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1, '\0');
    const ssize_t length = readlink(next.c_str(), leadsTo.data(), leadsTo.size());
    if (length <= 0 || static_cast<size_t>(length) >= leadsTo.size()) return false;
    leadsTo.resize(static_cast<size_t>(length));
    if (leadsTo[0] == '/') path = "/";
    PushParts(leadsTo, parts);
  }
  if (path.empty()) path = ".";
  return true;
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
  const std::string named = target;
  if (!WithoutLinks(named, target)) return false;
  // Nothing there, or a link that leads nowhere: the write makes the file.
  if (lstat(target.c_str(), &info) != 0) return errno == ENOENT;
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
