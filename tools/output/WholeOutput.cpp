#include "tools/output/WholeOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "runtime/files/WholeFileWrite.h"

namespace {

std::string ErrorText(int error, const char* otherwise) { return error != 0 ? strerror(error) : otherwise; }

}  // namespace

bool WriteWholeOutput(const std::string& path, std::string_view bytes, std::string* reason) {
  const char* target = path.c_str();
  struct stat info {};
  if (stat(target, &info) == 0 && !S_ISREG(info.st_mode)) {
    *reason = "not a regular file";
    return false;
  }
  errno = 0;
  WholeFileWrite write(target);
  FILE* file = write.File();
  if (file == nullptr) {
    *reason = ErrorText(errno, "cannot create a file beside it");
    return false;
  }
  // On the disk before it replaces the target: a crash after the rename
  // then finds the new bytes, not an empty file.
  errno = 0;
  if (fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || fflush(file) != 0 || fsync(fileno(file)) != 0) {
    *reason = ErrorText(errno, "write failed");
    write.Finish(false);
    return false;
  }
  errno = 0;
  if (!write.Finish(true)) {
    *reason = ErrorText(errno, "cannot replace it");
    return false;
  }
  return true;
}
