#include "runtime/files/WholeFileWrite.h"

#include <errno.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>

#include "runtime/core/ErrorLog.h"
#include "runtime/files/FileOperations.h"
#include "runtime/files/HeldFiles.h"

namespace {

// The new file's path, where the replace is one rename. Its name has the
// same short length whatever the target is called, so a target whose name is
// as long as the file system allows still gets one.
std::string NewFilePath(const std::string& target, unsigned serial) {
  char name[32];
  snprintf(name, sizeof name, ".part%08x%08x", static_cast<unsigned>(getpid()), serial);
  return Files().newFilePath(target, name);
}

bool NoRoomError(int error) { return error == ENOSPC || error == EDQUOT; }

}  // namespace

WholeFileWrite::WholeFileWrite(const char* target, const char* shownName)
    : target_(target), shownName_(shownName != nullptr ? shownName : target) {
  // What the line file cache or the INI store holds of the file goes back
  // to it first, so that nothing written before lands over the new content.
  LetGoOfReplacedFile(target);
  if (!Files().findWriteTarget(target, replaces_)) return;
  errno = 0;
  // Names are this process's own; one left behind by an earlier process with
  // the same id is stepped over.
  constexpr int kNameAttempts = 8;
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < kNameAttempts && file_ == nullptr; ++attempt) {
    newName_ = NewFilePath(replaces_, serial++);
    if (newName_.empty()) return;
    file_ = Files().createReplacement(newName_.c_str(), replaces_);
  }
  lacksRoom_ = file_ == nullptr && NoRoomError(errno);
}

bool WholeFileWrite::Finish(bool keep) {
  if (file_ == nullptr) return false;
  // The error a failed write left is read before anything else sets one,
  // and again from the flush of what is still buffered, which the close
  // would do without telling why it failed.
  bool whole = keep && ferror(file_) == 0;
  if (ferror(file_) != 0) lacksRoom_ = NoRoomError(errno);
  errno = 0;
  if (keep && fflush(file_) != 0) {
    whole = false;
    lacksRoom_ = lacksRoom_ || NoRoomError(errno);
  }
  if (fclose(file_) != 0) whole = false;
  file_ = nullptr;
  if (whole && Files().replace(newName_.c_str(), replaces_)) return true;
  Files().remove(newName_.c_str());
  return false;
}

bool WholeFileWrite::FinishSave(bool written) {
  if (Finish(written)) return true;
  WriteErrorLog(("# write failed: " + shownName_).c_str());
  return false;
}

bool SaveWholeFile(const char* target, const void* bytes, size_t size) {
  if (target == nullptr) return false;
  WholeFileWrite write(target);
  return write.FinishSave(write.File() != nullptr && fwrite(bytes, 1, size, write.File()) == size);
}

void FailWritesPastFileSizeLimit() { signal(SIGXFSZ, SIG_IGN); }
