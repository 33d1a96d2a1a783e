/*
 * Constructs the desktop's whole-run objects in a fixed order, with the screen first and the game
 * globals last.
 */
#include "platform/desktop/StaticConstruction.h"

#include <cstdlib>

#include "engine3d/Rainbows3D.h"
#include "platform/desktop/system/LibraryBinding.h"
#include "runtime/core/GameEntry.h"
#include "runtime/files/IniStore.h"
#include "runtime/files/LineFileCache.h"
#include "runtime/screen2d/OpenGLRainbows.h"
#include "runtime/screen2d/PolygonBatch.h"
#include "runtime/values/CommandLine.h"

StaticObject<StringValue> gCaption;

namespace {

void InitFrameUnit() {
  gScreen.Construct();
  // Registered right after each construction, so atexit destroys the caption before the screen,
  // the reverse of their construction.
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
