#include "platform/handheld/ImageFileOpen.h"

namespace {

// Longer paths name no file on the device.
constexpr size_t kPathUnits = MAX_PATH;

HANDLE OpenWide(const char* path, DWORD access, DWORD share, DWORD disposition) {
  if (path == nullptr) return INVALID_HANDLE_VALUE;
  char16_t wide[kPathUnits];
  size_t length = 0;
  for (; path[length] != 0; ++length) {
    if (length + 1 >= kPathUnits) return INVALID_HANDLE_VALUE;
    wide[length] = static_cast<unsigned char>(path[length]);
  }
  wide[length] = 0;
  return CreateFileW(wide, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

HANDLE OpenImageForReading(const char* path) {
  return OpenWide(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
}

HANDLE CreateImageFile(const char* path) { return OpenWide(path, GENERIC_WRITE, 0, CREATE_ALWAYS); }
