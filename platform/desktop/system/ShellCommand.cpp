#include "platform/desktop/system/ShellCommand.h"

#include <cstdlib>

Number RunShellCommand(const StringValue& command) { return static_cast<Number>(system(command.CStr())); }
