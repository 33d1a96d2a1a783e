// The current-directory commands. They sit in a file of their own so that a
// platform with its own notion of the working directory can supply both.
#pragma once

#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

// The working directory, always ending in "/" ("./" when it cannot be read).
StringValue CurrentDirectory();
// 1 when the working directory was changed, else 0.
Number ChangeDirectory(const StringValue& path);
