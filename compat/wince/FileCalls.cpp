// Files under the device root, and the module and temporary paths.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <atomic>

#include "compat/hostfiles/HostFileAccess.h"
#include "compat/wince/DeviceCore.h"
#include "compat/wince/DevicePaths.h"
#include "compat/wince/Handles.h"
#include "compat/wince/Journal.h"
#include "compat/wince/Profile.h"
#include "compat/wince/TextUnits.h"
#include "compat/wince/WinFiles.h"
#include "compat/wince/WinKernel.h"

namespace device {

namespace {

struct FileObject : KernelObject {
  explicit FileObject(int descriptor) : fd(descriptor) {}
  ~FileObject() override { close(fd); }
  bool Wait(DWORD) override { return true; }
  int fd;
};

// The storage's use since the device was set up, against the profile's
// write limit (the room left on a storage card): the bytes files grew by,
// less the bytes of files removed or emptied. Below zero once files that
// were there before are removed: their room is free too.
std::atomic<int64_t>& BytesStored() {
  static auto& stored = *new std::atomic<int64_t>(0);
  return stored;
}

// What a file holds on the storage; 0 for anything but a file.
int64_t StoredSize(const struct stat& info) { return S_ISREG(info.st_mode) ? info.st_size : 0; }

int64_t StoredSize(const std::string& host) {
  struct stat info;
  return stat(host.c_str(), &info) == 0 ? StoredSize(info) : 0;
}

int64_t StoredSize(int fd) {
  struct stat info;
  return fstat(fd, &info) == 0 ? StoredSize(info) : 0;
}

// The bytes a write of `count` at the file's position may store: those that
// overwrite bytes the file has take no room, the rest only what is left.
DWORD AllowedWrite(int fd, DWORD count) {
  const auto& limit = TheProfile().writeLimit;
  if (!limit) return count;
  const int64_t position = lseek(fd, 0, SEEK_CUR);
  const int64_t overwritten = position >= 0 ? std::max<int64_t>(StoredSize(fd) - position, 0) : 0;
  const int64_t room = std::max<int64_t>(static_cast<int64_t>(*limit) - BytesStored().load(), 0);
  return static_cast<DWORD>(std::min<int64_t>(count, overwritten + room));
}

int OpenFlags(DWORD access, DWORD disposition) {
  // No access at all asks about an existing file: such a handle reads and
  // writes nothing, so the file's permissions do not stop it.
  if (access == 0) return disposition == OPEN_EXISTING ? O_PATH | O_CLOEXEC : -1;
  bool reads = access & GENERIC_READ, writes = access & GENERIC_WRITE;
  int flags = O_CLOEXEC | (reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY);
  switch (disposition) {
    case CREATE_NEW: return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS: return flags | O_CREAT | O_TRUNC;
    case OPEN_EXISTING: return flags;
    case OPEN_ALWAYS: return flags | O_CREAT;
    case TRUNCATE_EXISTING: return flags | O_TRUNC;
    default: return -1;
  }
}

// The device keeps a file's attributes with the file itself, and a file
// created after a template takes the template's. Here they are the host
// file's access, given as a desktop replace gives it: owner, group,
// permissions and ACL, and no ACL of the folder. A replacement made after
// the file it replaces is then readable by no one the old file kept out.
// A handle for no access reads no ACL, so the template is opened again
// through it: for writing, as a file to be replaced may be, else for
// reading. -1 for no template; kUnusableTemplate for one that cannot be
// opened again, which leaves no new file at all.
constexpr int kUnusableTemplate = -2;

int OpenTemplate(HANDLE templateFile) {
  auto object = HandleObject<FileObject>(templateFile);
  if (!object) return -1;
  const std::string reopen = "/proc/self/fd/" + std::to_string(object->fd);
  // Only files get handles, so what opens is a file.
  for (const int access : {O_WRONLY, O_RDONLY}) {
    const int fd = open(reopen.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) return fd;
  }
  return kUnusableTemplate;
}

}  // namespace

void ResetFiles() { BytesStored() = 0; }

}  // namespace device

using namespace device;

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, SECURITY_ATTRIBUTES*, DWORD disposition, DWORD,
                   HANDLE templateFile) {
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::optional<std::string> host = HostPath(WideView(path));
  int flags = OpenFlags(access, disposition);
  const int model = OpenTemplate(templateFile);
  if (host && flags != -1 && model != kUnusableTemplate) {
    // The device holds files and folders only: a pipe or a device node in
    // the host folder (or a link to one) is no file of its, and is opened
    // without waiting so that a pipe with no writer does not block. It is
    // emptied only once it is known to be a file.
    const bool existed = model >= 0 && ::access(host->c_str(), F_OK) == 0;
    const bool query = (flags & O_PATH) != 0;
    // A file made after a template is its owner's alone until it has the
    // template's attributes.
    int fd = open(host->c_str(), (flags & ~O_TRUNC) | O_NONBLOCK | O_NOCTTY, model >= 0 ? 0600 : 0644);
    struct stat info;
    if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (query || fcntl(fd, F_SETFL, 0) == 0) &&
        ((flags & O_TRUNC) == 0 || ftruncate(fd, 0) == 0)) {
      BytesStored() -= flags & O_TRUNC ? StoredSize(info) : 0;
      if (model >= 0 && !existed && !GiveAccessOf(fd, model)) {
        close(fd);
        unlink(host->c_str());
      } else {
        handle = AddHandle(std::make_shared<FileObject>(fd));
      }
    } else if (fd >= 0) {
      close(fd);
    }
  }
  if (model >= 0) close(model);
  JournalCall("CreateFileW", Quote(path) + ", " + Hex(access) + ", " + Dec(share) + ", " + Dec(disposition),
              HexPointer(handle));
  return handle;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD got, void*) {
  if (got) *got = 0;
  auto object = HandleObject<FileObject>(file);
  if (!object || (!buffer && count) || TheProfile().readFails) return FALSE;
  DWORD total = 0;
  while (total < count) {
    ssize_t n = read(object->fd, static_cast<char*>(buffer) + total, count - total);
    if (n < 0) return FALSE;
    if (n == 0) break;
    total += static_cast<DWORD>(n);
  }
  if (got) *got = total;
  return TRUE;
}

namespace {

thread_local DWORD gLastError = ERROR_SUCCESS;

}  // namespace

DWORD GetLastError() { return gLastError; }

// With the storage full the write stores what still fits and fails.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD put, void*) {
  if (put) *put = 0;
  auto object = HandleObject<FileObject>(file);
  if (!object || (!buffer && count)) return FALSE;
  const DWORD allowed = AllowedWrite(object->fd, count);
  const int64_t sizeBefore = StoredSize(object->fd);
  DWORD total = 0;
  bool full = allowed < count;
  while (total < allowed) {
    ssize_t n = write(object->fd, static_cast<const char*>(buffer) + total, allowed - total);
    if (n <= 0) {
      full = n < 0 && (errno == ENOSPC || errno == EDQUOT);
      break;
    }
    total += static_cast<DWORD>(n);
  }
  BytesStored() += std::max<int64_t>(StoredSize(object->fd) - sizeBefore, 0);
  if (put) *put = total;
  if (total != count) gLastError = full ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
  return total == count;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
  auto object = HandleObject<FileObject>(file);
  if (!object || method > FILE_END) return INVALID_SET_FILE_POINTER;
  int64_t move = distanceHigh ? (int64_t{*distanceHigh} << 32) | static_cast<uint32_t>(distance) : distance;
  int64_t base = 0;
  if (method == FILE_CURRENT) base = lseek(object->fd, 0, SEEK_CUR);
  if (method == FILE_END) base = lseek(object->fd, 0, SEEK_END);
  int64_t target = base + move;
  bool fits = distanceHigh ? target >= 0 : target >= 0 && target < int64_t{INVALID_SET_FILE_POINTER};
  if (base < 0 || !fits || lseek(object->fd, target, SEEK_SET) < 0) return INVALID_SET_FILE_POINTER;
  if (distanceHigh) *distanceHigh = static_cast<LONG>(target >> 32);
  return static_cast<DWORD>(target);
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
  auto object = HandleObject<FileObject>(file);
  struct stat info;
  if (!object || fstat(object->fd, &info) != 0) return INVALID_FILE_SIZE;
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(static_cast<uint64_t>(info.st_size) >> 32);
  return static_cast<DWORD>(info.st_size);
}

BOOL DeleteFileW(LPCWSTR path) {
  std::optional<std::string> host = HostPath(WideView(path));
  const int64_t freed = host ? StoredSize(*host) : 0;
  bool deleted = host && unlink(host->c_str()) == 0;
  if (deleted) BytesStored() -= freed;
  JournalCall("DeleteFileW", Quote(path), deleted ? "1" : "0");
  return deleted;
}

// RENAME_NOREPLACE keeps the device's rule that the new name must be free
// without a gap between testing it and taking it.
BOOL MoveFileW(LPCWSTR existing, LPCWSTR newName) {
  std::optional<std::string> from = HostPath(WideView(existing));
  std::optional<std::string> to = HostPath(WideView(newName));
  bool moved = from && to && renameat2(AT_FDCWD, from->c_str(), AT_FDCWD, to->c_str(), RENAME_NOREPLACE) == 0;
  JournalCall("MoveFileW", Quote(existing) + ", " + Quote(newName), moved ? "1" : "0");
  return moved;
}

// The device's replace: the destination's name is looked up once and the
// source takes its place in one rename, so no step leaves the name free
// for another file of the same name in another case to answer it.
BOOL DeleteAndRenameFile(LPCWSTR destination, LPCWSTR source) {
  std::optional<std::string> to = HostPath(WideView(destination));
  std::optional<std::string> from = HostPath(WideView(source));
  struct stat old, moving;
  bool replaced = to && from && stat(to->c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
                  lstat(from->c_str(), &moving) == 0 && S_ISREG(moving.st_mode) &&
                  (old.st_dev != moving.st_dev || old.st_ino != moving.st_ino) &&
                  rename(from->c_str(), to->c_str()) == 0;
  if (replaced) BytesStored() -= StoredSize(old);
  JournalCall("DeleteAndRenameFile", Quote(destination) + ", " + Quote(source), replaced ? "1" : "0");
  return replaced;
}

DWORD GetFileAttributesW(LPCWSTR path) {
  std::optional<std::string> host = HostPath(WideView(path));
  struct stat info;
  DWORD attributes = INVALID_FILE_ATTRIBUTES;
  if (host && stat(host->c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode))
      attributes = FILE_ATTRIBUTE_DIRECTORY;
    else
      attributes = access(host->c_str(), W_OK) == 0 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
  }
  JournalCall("GetFileAttributesW", Quote(path), Hex(attributes));
  return attributes;
}

// The answer is the units needed with the zero when the buffer is too small.
DWORD GetTempPathW(DWORD size, LPWSTR buffer) {
  constexpr std::u16string_view kTemp = u"\\Temp\\";
  MakeTempFolder();
  DWORD answer = CopyTerminated(kTemp, buffer, size) ? static_cast<DWORD>(kTemp.size()) : kTemp.size() + 1;
  JournalCall("GetTempPathW", Dec(size), Dec(answer));
  return answer;
}

DWORD GetModuleFileNameW(HMODULE, LPWSTR buffer, DWORD size) {
  const std::u16string& path = TheProfile().modulePath;
  DWORD written = static_cast<DWORD>(CopyTerminated(path, buffer, size));
  if (!written && buffer && size) {  // cut to fit, still terminated
    std::copy_n(path.begin(), size - 1, buffer);
    buffer[size - 1] = 0;
    written = size;
  }
  JournalCall("GetModuleFileNameW", Dec(size), Quote(buffer && size ? buffer : nullptr));
  return written;
}
