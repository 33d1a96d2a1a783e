// Runs a command line through the system shell.
#pragma once

#include "runtime/values/StringValue.h"

// The status system() answers for the command.
Number RunShellCommand(const StringValue& command);
