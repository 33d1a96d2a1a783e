// The desktop program entry. Linked into every program as an object file, so
// that the whole-run objects are constructed before main in their fixed order.
#include "platform/desktop/StaticConstruction.h"
#include "platform/desktop/program/InitRuntime.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/GameEntry.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/core/StartSettings.h"
#include "runtime/files/WholeFileWrite.h"
#include "runtime/values/CommandLine.h"

namespace {
const bool kRuntimeObjectsConstructed = (ConstructRuntimeObjects(), true);

[[noreturn]] void RunProgram() {
  (void)kRuntimeObjectsConstructed;
  FailWritesPastFileSizeLimit();
  gStartSettings = {640, 480, 0, 0, 60, 1};
  InitRuntime(GameCaption());
  ClearRuntimeError();
  GameMain();
  EndProgram();
}

}  // namespace

int main(int argc, char** argv) {
  JoinCommandLine(argc, argv);
  RunProgram();
}

// For hosts that hand over the command line as one ready text. The instance,
// show value and flags mean nothing on the desktop.
int EntryWithCommandLine(void* /*instance*/, int /*show*/, const char* commandLine, int /*flags*/) {
  gCommandLine->Assign(commandLine);
  RunProgram();
}
