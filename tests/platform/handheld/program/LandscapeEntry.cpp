// The test game's entry for a program that asks for a 320 x 240 screen: the
// start-up the handheld entry runs, with the other start size.
#include "platform/handheld/HandheldRuntime.h"
#include "platform/handheld/StaticConstruction.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/GameEntry.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/core/StartSettings.h"

namespace {
const bool kRuntimeObjectsConstructed = (ConstructRuntimeObjects(), true);
}

int HandheldEntry(HINSTANCE instance, HINSTANCE previous, LPWSTR /*commandLine*/, int show) {
  (void)kRuntimeObjectsConstructed;
  gStartSettings = {320, 240, 0, 1, 60, 1};
  InitRuntime(instance, previous, "", show, "Pondle");
  ClearRuntimeError();
  GameMain();
  EndProgram();
}
