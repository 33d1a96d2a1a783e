// The current-directory commands. Each platform supplies both: the desktop
// the process's working directory, the handheld a directory of its own.
#pragma once

#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

// The working directory, always ending in "/" ("./" when it cannot be read).
StringValue CurrentDirectory();
// 1 when the working directory was changed, else 0.
Number ChangeDirectory(const StringValue& path);
