// The game routine of both programs, Pondle over the runtime's commands,
// and the caption of its window.
#include "game/GameGlobals.h"
#include "game/RuntimeCommands.h"
#include "runtime/core/GameEntry.h"

const char* GameCaption() { return "Pondle"; }

void GameMain() {
  static RuntimeCommands commands;
  static PondleGame game(commands, GlobalGameArrays());
  game.GameMain();
}
