// Runs a command line through the system shell: RunShellCommand answers the
// status system() gives for the command. The shell starts with the default
// action for SIGXFSZ and SIGPIPE, which the program itself ignores.
#pragma once

#include "runtime/commands/SystemCommands.h"
