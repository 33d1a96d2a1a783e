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

// A name is taken as every file name is: a relative one (".", ".." and
// their steps included) from the current directory, a full device path as
// it is. Only a folder of the device becomes current; any other name, or one
// too long for the path buffers, answers 0 and the current directory stays.
// The empty text makes the program's folder current again.
Number ChangeDirectory(const StringValue& path) {
  if (path.Length() == 0) {
    RuntimeCurrentDirectory[0] = 0;
    return 1;
  }
  // One final separator goes, but the root keeps its own.
  size_t given = path.Length();
  const char* text = path.CStr();
  if (given > 1 && (text[given - 1] == '/' || text[given - 1] == '\\')) --given;
  if (given > kLongestPath) return 0;
  char name[MAX_PATH];
  memcpy(name, text, given);
  name[given] = 0;
  WCHAR wide[MAX_PATH];
  if (!DevicePath(name, wide)) return 0;
  const DWORD attributes = GetFileAttributesW(wide);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return 0;
  size_t length = 0;
  for (; wide[length] != 0; ++length) RuntimeCurrentDirectory[length] = static_cast<char>(wide[length] & 0xFF);
  RuntimeCurrentDirectory[length] = 0;
  return 1;
}
