/*
 * Wraps a Win32 file handle opened for reading; the destructor closes it only when it is open.
 */
#include "platform/handheld/sound/ReadOnlyFile.h"

#include <cstdint>

ReadOnlyFile::ReadOnlyFile(LPCWSTR path)
    : handle_(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                          nullptr)) {}

ReadOnlyFile::~ReadOnlyFile() {
  if (IsOpen()) CloseHandle(handle_);
}

DWORD ReadOnlyFile::Size() const { return GetFileSize(handle_, nullptr); }

bool ReadOnlyFile::ReadExactly(void* buffer, DWORD count) {
  DWORD got = 0;
  // True only when the call succeeds and every byte requested has arrived.
  return ReadFile(handle_, buffer, count, &got, nullptr) && got == count;
}

bool ReadOnlyFile::MoveTo(uint64_t offset) {
  // The distance is passed as a signed LONG with no high part, so larger offsets are refused
  // first.
  if (offset > INT32_MAX) return false;
  return SetFilePointer(handle_, static_cast<LONG>(offset), nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
}
