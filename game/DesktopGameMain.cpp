// The desktop program's game routine: Pondle over the runtime's commands.
#include "game/GameGlobals.h"
#include "game/RuntimeCommands.h"
#include "runtime/frame/GameEntry.h"

void GameMain() {
  static RuntimeCommands commands;
  static PondleGame game(commands, GlobalGameArrays());
  game.GameMain();
}
