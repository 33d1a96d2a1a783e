// The one orderly way out of the program. The platform's start-up installs
// the teardown of what it brought up (devices, network, media); EndProgram
// runs it and exits with status 0, so that the exit handlers run after it.
#pragma once

#include "runtime/BuildSettings.h"

using PlatformTeardown = void (*)();

// Installed by the platform's InitRuntime; none is installed before it.
// It also sets aside address space, which the end gives back before it
// tears down.
void SetPlatformTeardown(PlatformTeardown teardown);

[[noreturn]] void EndProgram();
// The same orderly end with another exit status, for a start-up that cannot
// go on.
[[noreturn]] void EndProgramWithStatus(int status);
// The language's end command: error code 0, then EndProgram.
[[noreturn]] void EndProgramCommand();
// A fatal runtime error: records the code, then EndProgram.
[[noreturn]] void EndProgramWithError(Number code);
