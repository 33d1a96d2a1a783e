#include "runtime/files/WholeFileWrite.h"

#include <unistd.h>

#include <atomic>

#include "runtime/core/ErrorLog.h"
#include "runtime/files/FileOperations.h"

WholeFileWrite::WholeFileWrite(const char* target) : target_(target) {
  // Names are this process's own; one left behind by an earlier process with
  // the same id is stepped over.
  constexpr int kNameAttempts = 8;
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < kNameAttempts && file_ == nullptr; ++attempt) {
    newName_ = target_ + ".part" + std::to_string(getpid()) + "-" + std::to_string(serial++);
    file_ = Files().createNew(newName_.c_str());
  }
}

bool WholeFileWrite::Finish(bool keep) {
  if (file_ == nullptr) return false;
  // A write that failed earlier leaves its mark in ferror; the close flushes
  // the rest and reports that.
  bool whole = keep && ferror(file_) == 0;
  if (fclose(file_) != 0) whole = false;
  file_ = nullptr;
  if (whole && Files().replace(newName_.c_str(), target_.c_str())) return true;
  Files().remove(newName_.c_str());
  return false;
}

void LogFailedWriteBack(const char* target) {
  WriteErrorLog((std::string("# write failed: ") + target).c_str());
}
