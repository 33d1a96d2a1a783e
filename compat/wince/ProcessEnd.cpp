// What the device does when the process ends: after the program's static
// destructors have run, it checks the frame memory's guard zones, writes the
// exit dump, and turns a damaged guard zone into a failing exit status.
#include <unistd.h>

#include <cstdlib>

#include "compat/wince/DeviceControl.h"
#include "compat/wince/FrameMemory.h"
#include "compat/wince/Journal.h"
#include "compat/wince/Profile.h"

namespace device {

namespace {

constexpr int kGuardViolationStatus = 3;

void AtProcessEnd() {
  FrameGuardsIntact();
  const std::string& dump = TheProfile().exitDump;
  if (!dump.empty() && !DumpFrameMemory(dump)) JournalNote("cannot write the exit dump");
  if (GuardViolations() > 0) {
    JournalNote("exit status " + Dec(kGuardViolationStatus) + ": frame memory guard zone damaged");
    _exit(kGuardViolationStatus);
  }
}

// Registered before any static object of the program is built, so it runs
// after all their destructors.
__attribute__((constructor(101))) void RegisterProcessEnd() { std::atexit(AtProcessEnd); }

}  // namespace

}  // namespace device
