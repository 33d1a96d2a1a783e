/*
 * Runs at process exit: checks the frame memory's guard zones and writes the profile's exit dump
 * if one is named. If any guard violation was counted, it notes this in the journal and ends the
 * process with status 3 through _exit.
 */
#include "compat/wince/ProcessEnd.h"

#include <unistd.h>

#include "compat/wince/DeviceControl.h"
#include "compat/wince/FrameMemory.h"
#include "compat/wince/Journal.h"
#include "compat/wince/Profile.h"

namespace device {

namespace {
constexpr int kGuardViolationStatus = 3;
}  // namespace

void AtProcessEnd() {
  FrameGuardsIntact();
  const std::string& dump = TheProfile().exitDump;
  if (!dump.empty() && !DumpFrameMemory(dump)) JournalNote("cannot write the exit dump");
  if (GuardViolations() > 0) {
    JournalNote("exit status " + Dec(kGuardViolationStatus) + ": frame memory guard zone damaged");
    _exit(kGuardViolationStatus);
  }
}

}  // namespace device
