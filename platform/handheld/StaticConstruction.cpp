#include "platform/handheld/StaticConstruction.h"

#include <cstdlib>

#include "engine3d/Rainbows3D.h"
#include "runtime/core/GameEntry.h"
#include "runtime/files/IniStore.h"
#include "runtime/files/LineFileCache.h"
#include "runtime/screen2d/OpenGLRainbows.h"
#include "runtime/values/CommandLine.h"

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
