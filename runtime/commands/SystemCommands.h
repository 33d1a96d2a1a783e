// The platform query and the shell command: the same commands on every
// platform, each answered by its platform.
#pragma once

#include "runtime/values/StringValue.h"

// The question is upper-cased in place first; "" answers the platform's
// name, "DEVICE" its kind, "TIME" the local time, "ID" the machine's
// identity; anything else "NO_DATA".
StringValue QueryPlatform(StringValue& question);

// Runs a command line where the platform has a shell; answers its status.
Number RunShellCommand(const StringValue& command);
