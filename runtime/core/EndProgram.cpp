#include "runtime/core/EndProgram.h"

#include <cstdlib>

#include "runtime/core/RuntimeErrorState.h"

namespace {
PlatformTeardown gTeardown = nullptr;
}

void SetPlatformTeardown(PlatformTeardown teardown) { gTeardown = teardown; }

void EndProgram() { EndProgramWithStatus(0); }

void EndProgramWithStatus(int status) {
  // A second end from inside the teardown (a device failing while it is
  // released) must not run the teardown again.
  const PlatformTeardown teardown = gTeardown;
  gTeardown = nullptr;
  if (teardown != nullptr) teardown();
  exit(status);
}

void EndProgramWithError(Number code) {
  SetRuntimeError(code);
  EndProgram();
}

void EndProgramCommand() { EndProgramWithError(kErrorPlainEnd); }
