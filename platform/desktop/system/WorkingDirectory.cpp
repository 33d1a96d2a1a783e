#include "runtime/files/WorkingDirectory.h"

#include <unistd.h>

StringValue CurrentDirectory() {
  char path[260];
  // A directory that cannot be read or does not fit is still "here".
  if (getcwd(path, sizeof path) == nullptr) return StringValue("./");
  StringValue text(path);
  if (text.Length() == 0 || text.CStr()[text.Length() - 1] != '/') text.Append("/");
  return text;
}

Number ChangeDirectory(const StringValue& path) { return chdir(path.CStr()) == 0 ? 1 : 0; }
