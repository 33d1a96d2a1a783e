// The handheld program entry, which the device's start calls. Linked into
// every handheld program as an object file, so that the whole-run objects
// are constructed before the entry in their fixed order.
#include <cstdlib>

#include "engine3d/Rainbows3D.h"
#include "platform/handheld/HandheldRuntime.h"
#include "runtime/core/CommandLine.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/GameEntry.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/core/StartSettings.h"
#include "runtime/files/IniStore.h"
#include "runtime/files/LineFileCache.h"
#include "runtime/screen2d/OpenGLRainbows.h"

namespace {

constexpr uint32_t kCommandLineBuffer = 512;

// The display, key capture, sprite, font and sound tables are plain globals
// of their own units; these are the objects whose exit handlers must run in
// the reverse of this order: the screen object, the polygon batch and the 3D
// engine (which keeps a pointer to the screen object, so that comes first),
// the runtime's files and command line, then the game's arrays.
void ConstructRuntimeObjects() {
  gScreen.Construct();
  atexit([] { gScreen.Destroy(); });
  ConstructPolygonBatch();
  Init3DUnit();
  ConstructLineFileCache();
  ConstructIniStore();
  ConstructCommandLine();
  InitGameGlobals();
}

const bool kRuntimeObjectsConstructed = (ConstructRuntimeObjects(), true);

}  // namespace

int HandheldEntry(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show) {
  (void)kRuntimeObjectsConstructed;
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
  InitRuntime(instance, previous, gCommandLine->CStr(), show, "Pondle");
  ClearRuntimeError();
  GameMain();
  EndProgram();
}
