// The handheld program's game routine: Pondle over the handheld commands.
#include "game/GameGlobals.h"
#include "platform/handheld/PondleCommands.h"
#include "runtime/core/GameEntry.h"

void GameMain() {
  static PondleCommands commands;
  static PondleGame game(commands, GlobalGameArrays());
  game.GameMain();
}
