// The game routine of both programs: Pondle over the runtime's commands.
#include "game/GameGlobals.h"
#include "game/RuntimeCommands.h"
#include "runtime/core/GameEntry.h"

void GameMain() {
  static RuntimeCommands commands;
  static PondleGame game(commands, GlobalGameArrays());
  game.GameMain();
}
