#include "compat/hostfiles/HostFileAccess.h"

#include <errno.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <vector>

namespace {

// The access ACL as the system stores it, copied byte for byte; none on a
// file system without ACLs.
constexpr const char kAccessAcl[] = "system.posix_acl_access";

bool NoAcl(int error) { return error == ENODATA || error == ENOTSUP || error == EOPNOTSUPP; }

// False when the old file's ACL cannot be read; an empty `acl` when it has none.
bool ReadAcl(int fd, std::vector<char>& acl) {
  acl.clear();
  const ssize_t size = fgetxattr(fd, kAccessAcl, nullptr, 0);
  if (size < 0) return NoAcl(errno);
  acl.resize(static_cast<size_t>(size));
  const ssize_t read = fgetxattr(fd, kAccessAcl, acl.data(), acl.size());
  return read == size;
}

// Sets the old file's ACL, or removes one the new file took from its
// folder's default ACL: a folder's default would let in whom the old file's
// ACL (or the want of one) kept out.
bool WriteAcl(int fd, const std::vector<char>& acl) {
  if (!acl.empty()) return fsetxattr(fd, kAccessAcl, acl.data(), acl.size(), 0) == 0;
  return fremovexattr(fd, kAccessAcl) == 0 || NoAcl(errno);
}

// Permissions for a new file in another group than the old one's. Its
// group's members were others to the old file, and the old group's members
// are others to the new one: each class gets what both classes had.
mode_t ForAnotherGroup(mode_t mode) {
  const mode_t both = (mode >> 3) & mode & 07;
  return (mode & ~mode_t{077}) | (both << 3) | both;
}

}  // namespace

bool GiveAccessOf(int made, int old) {
  struct stat was {};
  struct stat is {};
  std::vector<char> acl;
  if (fstat(old, &was) != 0 || !ReadAcl(old, acl) || fstat(made, &is) != 0) return false;
  // Only the superuser may give a file away; anyone else's new file would be
  // theirs, and the old file's owner might no longer read it.
  if (is.st_uid != was.st_uid && fchown(made, was.st_uid, static_cast<gid_t>(-1)) != 0) return false;
  // A folder whose group is inherited (set-group-ID) gave the new file that
  // group, and a writer keeps another group only when it belongs to it: the
  // group is known only once the system has had its say.
  if (is.st_gid != was.st_gid && fchown(made, static_cast<uid_t>(-1), was.st_gid) == 0) is.st_gid = was.st_gid;
  mode_t mode = was.st_mode & 07777;
  if (is.st_gid != was.st_gid) {
    // The ACL's entry for the owning group would pass to a group it was
    // never meant for.
    if (!acl.empty()) {
      errno = EPERM;
      return false;
    }
    mode = ForAnotherGroup(mode);
  }
  // The ACL goes first, so that the mode then sets its mask from the group
  // bits as it did on the old file.
  return WriteAcl(made, acl) && fchmod(made, mode) == 0;
}
