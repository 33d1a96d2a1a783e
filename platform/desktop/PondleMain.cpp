// The desktop program's game routine: Pondle over the runtime's commands.
#include "game/GameGlobals.h"
#include "platform/desktop/RuntimeCommands.h"
#include "runtime/core/GameEntry.h"

void GameMain() {
  static RuntimeCommands commands;
  static PondleGame game(commands, GlobalGameArrays());
  game.GameMain();
}
