// Runs a command line through the system shell: RunShellCommand answers the
// status system() gives for the command.
#pragma once

#include "runtime/commands/SystemCommands.h"
