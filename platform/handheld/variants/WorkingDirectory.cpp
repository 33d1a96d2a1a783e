// The directory commands over the runtime's own current directory: the
// handheld has no working directory of its own.
#include "runtime/files/WorkingDirectory.h"

#include <cstring>

#include "platform/handheld/FileAccess.h"

StringValue CurrentDirectory() {
  char directory[MAX_PATH];
  GetProgramDirectory(directory);
  for (char* c = directory; *c != 0; ++c)
    if (*c == '\\') *c = '/';
  StringValue text(directory);
  if (text.Length() == 0 || text.CStr()[text.Length() - 1] != '/') text.Append("/");
  return text;
}

// The directory is not looked at: any text is taken. One too long for the
// path buffers is refused (answer 0) and the current directory stays.
Number ChangeDirectory(const StringValue& path) {
  size_t length = path.Length();
  const char* text = path.CStr();
  if (length > 0 && (text[length - 1] == '/' || text[length - 1] == '\\')) --length;
  if (length > kLongestPath) return 0;
  memcpy(RuntimeCurrentDirectory, text, length);
  RuntimeCurrentDirectory[length] = 0;
  return 1;
}
