// A full disk for the host's whole-file writes: while one lives, the new
// files they make take `bytes` in all, and a write past that fails as on a
// full disk (ENOSPC), which may pass once there is room again.
#pragma once

#include <errno.h>

#include <cstdio>
#include <string>

#include "runtime/files/FileOperations.h"

class FullDisk {
 public:
  explicit FullDisk(size_t bytes) {
    room_ = bytes;
    operations_ = kHostFileOperations;
    operations_.createReplacement = CreateOnFullDisk;
    SetFileOperations(operations_);
  }
  ~FullDisk() { SetFileOperations(kHostFileOperations); }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  static ssize_t Write(void* cookie, const char* buffer, size_t size) {
    const size_t fits = size < room_ ? size : room_;
    const size_t put = fwrite(buffer, 1, fits, static_cast<FILE*>(cookie));
    room_ -= put;
    if (put < size) errno = ENOSPC;
    return put > 0 ? static_cast<ssize_t>(put) : -1;
  }
  static int Close(void* cookie) { return fclose(static_cast<FILE*>(cookie)); }

  static FILE* CreateOnFullDisk(const char* path, const std::string& target) {
    FILE* file = kHostFileOperations.createReplacement(path, target);
    if (file == nullptr) return nullptr;
    setvbuf(file, nullptr, _IONBF, 0);
    FILE* limited = fopencookie(file, "wb", {nullptr, Write, nullptr, Close});
    if (limited == nullptr) fclose(file);
    return limited;
  }

  static inline size_t room_ = 0;
  FileOperations operations_{};
};
