/*
 * Constructs the runtime's global objects in a fixed order: the screen and caption, the polygon
 * batch, the 3D unit, the runtime globals and then the game globals.
 */
#include "runtime/frame/StaticConstruction.h"

#include <cstdlib>

#include "engine3d/Rainbows3D.h"
#include "runtime/files/IniStore.h"
#include "runtime/files/LineFileCache.h"
#include "runtime/frame/CommandLine.h"
#include "runtime/frame/GameEntry.h"
#include "runtime/frame/LibraryBinding.h"
#include "runtime/screen2d/OpenGLRainbows.h"
#include "runtime/screen2d/PolygonBatch.h"

StaticObject<StringValue> gCaption;

namespace {

void InitFrameUnit() {
  gScreen.Construct();
  // atexit runs handlers in reverse order, so the caption is destroyed before the screen.
  atexit([] { gScreen.Destroy(); });
  gCaption.Construct();
  atexit([] { gCaption.Destroy(); });
}

void InitRuntimeGlobals() {
  ConstructLibraryHandleList();
  ConstructLineFileCache();
  ConstructIniStore();
  ConstructCommandLine();
}

}  // namespace

void ConstructRuntimeObjects() {
  InitFrameUnit();
  ConstructPolygonBatch();
  Init3DUnit();
  InitRuntimeGlobals();
  InitGameGlobals();
}
