// The game's four whole-run arrays, constructed empty before the program
// entry by InitGameGlobals (runtime/core/GameEntry.h) and freed at exit.
#pragma once

#include "game/PondleGame.h"
#include "runtime/core/StaticObject.h"
#include "runtime/values/NumberArray.h"

extern StaticObject<NumberArray> gSineTable;
extern StaticObject<NumberArray> gJumpState;
extern StaticObject<NumberArray> gXOffset;
extern StaticObject<NumberArray> gFrogRow;

// The four arrays for the game; valid once InitGameGlobals has run.
GameArrays GlobalGameArrays();
