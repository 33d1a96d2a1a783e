// A device file opened for reading (shared reading, existing files only),
// closed when it goes out of scope.
#pragma once

#include <cstdint>

#include "compat/wince/Windows.h"

class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(LPCWSTR path);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  // The size in bytes, or INVALID_FILE_SIZE.
  DWORD Size() const;
  // Reads exactly `count` bytes; false on an error or a short read.
  bool ReadExactly(void* buffer, DWORD count);
  // Moves to an absolute offset; false beyond what a 32-bit signed distance reaches.
  bool MoveTo(uint64_t offset);

 private:
  HANDLE handle_;
};
