/*
 * Defines storage for the four game arrays. InitGameGlobals constructs each one and registers its
 * destruction with atexit. GlobalGameArrays then hands references to all four to the game.
 */
#include "game/GameGlobals.h"

#include <cstdlib>

#include "runtime/core/GameEntry.h"

StaticObject<NumberArray> gSineTable;
StaticObject<NumberArray> gJumpState;
StaticObject<NumberArray> gXOffset;
StaticObject<NumberArray> gFrogRow;

void InitGameGlobals() {
  gSineTable.Construct();
  atexit([] { gSineTable.Destroy(); });
  gJumpState.Construct();
  atexit([] { gJumpState.Destroy(); });
  gXOffset.Construct();
  atexit([] { gXOffset.Destroy(); });
  gFrogRow.Construct();
  atexit([] { gFrogRow.Destroy(); });
}

GameArrays GlobalGameArrays() { return {*gSineTable, *gJumpState, *gXOffset, *gFrogRow}; }
