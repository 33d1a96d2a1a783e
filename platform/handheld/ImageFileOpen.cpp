/*
 * Opens an existing file for shared reading through OpenFileWide; a null path gives
 * INVALID_HANDLE_VALUE.
 */
#include "platform/handheld/ImageFileOpen.h"

#include "platform/handheld/FileAccess.h"

HANDLE OpenImageForReading(const char* path) {
  if (path == nullptr) return INVALID_HANDLE_VALUE;
  return OpenFileWide(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                      nullptr);
}
