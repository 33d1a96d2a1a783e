// The handheld program entry, which the device's start calls. Linked into
// every handheld program as an object file, so that the whole-run objects
// are constructed before the entry in their fixed order.
#include "platform/handheld/HandheldRuntime.h"
#include "platform/handheld/StaticConstruction.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/GameEntry.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/core/StartSettings.h"
#include "runtime/files/WholeFileWrite.h"
#include "runtime/values/CommandLine.h"

namespace {

constexpr uint32_t kCommandLineBuffer = 512;

const bool kRuntimeObjectsConstructed = (ConstructRuntimeObjects(), true);

}  // namespace

int HandheldEntry(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show) {
  (void)kRuntimeObjectsConstructed;
  FailWritesPastFileSizeLimit();
  StartSettings& start = gStartSettings;
  start.screenWidth = 240;
  start.screenHeight = 320;
  gCommandLine->AssignWide(commandLine);
  start.frameLimit = 60;
  start.inputGrab = 1;
  start.fullScreen = 1;
  start.debug = 0;
  // The start-up may write into the text it is given.
  gCommandLine->Buffer(kCommandLineBuffer);
  InitRuntime(instance, previous, gCommandLine->CStr(), show, GameCaption());
  ClearRuntimeError();
  GameMain();
  EndProgram();
}
