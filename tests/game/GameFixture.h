// A Pondle game over scripted commands, started up (media loaded, sine table
// filled) with the call log cleared.
#pragma once

#include "ScriptedCommands.h"
#include "game/PondleGame.h"
#include "runtime/BuildSettings.h"

// Comparisons allow for the handheld's 32-bit numbers.
inline constexpr double kTolerance = kHandheld ? 2e-4 : 1e-9;

struct GameFixture {
  NumberArray sineTable, jumpState, xOffset, row;
  ScriptedCommands run;
  PondleGame game{run, GameArrays{sineTable, jumpState, xOffset, row}};

  explicit GameFixture(const char* platform = "LINUX", Number width = 640, Number height = 480) {
    run.platformAnswer = platform;
    run.screenWidth = width;
    run.screenHeight = height;
    game.StartUp();
    game.State().rowCount = 50;
    run.Clear();
  }

  // Frog 0 at a row, standing (offset from its platform) or in the air.
  void PutFrog(Number atRow, Number jump, Number x) {
    row.At(0) = atRow;
    jumpState.At(0) = jump;
    xOffset.At(0) = x;
  }
  double Jump() { return static_cast<double>(jumpState.At(0)); }
  double X() { return static_cast<double>(xOffset.At(0)); }
  double Row() { return static_cast<double>(row.At(0)); }
};
