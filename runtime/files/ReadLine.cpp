#include "runtime/files/ReadLine.h"

#include <cstring>

bool ReadLine(FILE* file, char* buffer, int size) {
  // fgets with room for nothing but the NUL would read nothing, forever.
  if (file == nullptr || buffer == nullptr || size < 2) return false;
  if (fgets(buffer, size, file) == nullptr) return false;
  size_t length = strlen(buffer);
  if (length > 0 && buffer[length - 1] == '\n') {
    buffer[--length] = 0;
    if (length > 0 && buffer[length - 1] == '\r') buffer[--length] = 0;
  }
  return true;
}
