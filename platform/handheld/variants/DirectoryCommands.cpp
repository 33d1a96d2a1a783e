// The directory test and the listing over the device's files, for paths as
// the runtime composes them: a folder by its attributes, and the entries of
// the runtime's current directory from the device's search for "*.*", which
// lists no "." or "..".
#include "platform/handheld/FileAccess.h"
#include "runtime/files/DirectoryListing.h"
#include "runtime/files/FileCommands.h"

namespace {

// Each unit's low byte, as the runtime narrows the device's text.
void NarrowName(const WCHAR (&wide)[MAX_PATH], char (&name)[MAX_PATH]) {
  size_t i = 0;
  for (; i < MAX_PATH - 1 && wide[i] != 0; ++i) name[i] = static_cast<char>(wide[i] & 0xFF);
  name[i] = 0;
}

}  // namespace

// An empty path names nothing, as on the desktop; composed, it would name the
// current directory.
bool IsDirectory(const char* path) {
  WCHAR wide[MAX_PATH];
  if (path == nullptr || path[0] == 0 || !DevicePath(path, wide)) return false;
  const DWORD attributes = GetFileAttributesW(wide);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

Number ListDirectory(const StringValue& pattern, StringArray& names) {
  DirectoryListing listing(pattern);
  WCHAR search[MAX_PATH];
  WIN32_FIND_DATAW found;
  HANDLE handle = DevicePath("*.*", search) ? FindFirstFileW(search, &found) : INVALID_HANDLE_VALUE;
  if (handle != INVALID_HANDLE_VALUE) {
    do {
      char name[MAX_PATH];
      NarrowName(found.cFileName, name);
      listing.Add(name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (FindNextFileW(handle, &found));
    FindClose(handle);
  }
  return listing.Finish(names);
}
