#include "platform/handheld/FileAccess.h"

#include <cstring>

#include "runtime/files/ProgramFolder.h"

char RuntimeCurrentDirectory[kCurrentDirectorySize] = {};

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A composed path with its steps taken, as the device itself takes none:
// "." and empty parts name nothing, ".." leaves the folder before it (and
// at the root stays there). The result is rooted: "\a\b", or "\" alone;
// false when that is longer than a path may be.
bool TakeSteps(char (&path)[MAX_PATH]) {
  char taken[MAX_PATH];
  size_t out = 0;
  const char* in = path;
  while (*in != 0) {
    while (IsSeparator(*in)) ++in;
    const char* part = in;
    while (*in != 0 && !IsSeparator(*in)) ++in;
    const size_t length = static_cast<size_t>(in - part);
    if (length == 0 || (length == 1 && part[0] == '.')) continue;
    if (length == 2 && part[0] == '.' && part[1] == '.') {
      while (out > 0 && taken[--out] != '\\') {
      }
      continue;
    }
    if (out + 1 + length > kLongestPath) return false;
    taken[out++] = '\\';
    memcpy(taken + out, part, length);
    out += length;
  }
  if (out == 0) taken[out++] = '\\';
  taken[out] = 0;
  memcpy(path, taken, out + 1);
  return true;
}

}  // namespace

void GetProgramDirectory(char* buffer) {
  if (RuntimeCurrentDirectory[0] != 0) {
    strncpy(buffer, RuntimeCurrentDirectory, kLongestPath);
    buffer[kLongestPath] = 0;
    return;
  }
  WCHAR wide[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, wide, MAX_PATH);
  wide[MAX_PATH - 1] = 0;
  size_t length = 0;
  for (; wide[length] != 0; ++length) buffer[length] = static_cast<char>(wide[length] & 0xFF);
  buffer[length] = 0;
  buffer[ProgramFolderLength(buffer, length)] = 0;
}

bool DevicePath(const char* path, WCHAR (&wide)[MAX_PATH]) {
  char full[MAX_PATH];
  if (path[0] != 0 && path[1] == ':') {
    path += 2;
    if (strlen(path) > kLongestPath) return false;
    strcpy(full, path);
  } else if (IsSeparator(path[0])) {
    if (strlen(path) > kLongestPath) return false;
    strcpy(full, path);
  } else {
    GetProgramDirectory(full);
    const size_t directory = strlen(full);
    if (directory + 1 + strlen(path) > kLongestPath) return false;
    full[directory] = '\\';
    strcpy(full + directory + 1, path);
    if (!TakeSteps(full)) return false;
  }
  // Each byte becomes the unit of the same value.
  size_t i = 0;
  for (; full[i] != 0; ++i) wide[i] = static_cast<unsigned char>(full[i]);
  wide[i] = 0;
  return true;
}

HANDLE OpenFileWide(const char* path, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security,
                    DWORD disposition, DWORD attributes, HANDLE templateFile) {
  WCHAR wide[MAX_PATH];
  if (!DevicePath(path, wide)) return INVALID_HANDLE_VALUE;
  return CreateFileW(wide, access, share, security, disposition, attributes, templateFile);
}

bool ReadLine(HANDLE file, char* buffer, int32_t size) {
  if (size < 1) return false;
  DWORD got = 0;
  if (!ReadFile(file, buffer, static_cast<DWORD>(size - 1), &got, nullptr) || got == 0) return false;
  auto* end = static_cast<char*>(memchr(buffer, '\n', got));
  if (end == nullptr) {
    buffer[got] = 0;
    return true;
  }
  const LONG lineEnd = static_cast<LONG>(end - buffer);
  // Give back what was read past the line's end.
  SetFilePointer(file, lineEnd + 1 - static_cast<LONG>(got), nullptr, FILE_CURRENT);
  *end = 0;
  if (lineEnd > 0 && buffer[lineEnd - 1] == '\r') buffer[lineEnd - 1] = 0;
  return true;
}
