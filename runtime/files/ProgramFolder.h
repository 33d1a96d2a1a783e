// Where the program's folder ends in the path of its file, on every
// platform: at the last "/" or "\" after the first character. A path with
// none there is all folder, so "/prog" and "\game.exe" stay whole.
#pragma once

#include <cstddef>

inline size_t ProgramFolderLength(const char* path, size_t length) {
  for (size_t i = length; i-- > 1;) {
    if (path[i] == '/' || path[i] == '\\') return i;
  }
  return length;
}
