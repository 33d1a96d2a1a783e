// Pondle: a frog jumps upward from one row of moving platforms to the next
// while water rises from below. The game reaches the runtime only through
// GameCommands; its state lives here and in the four arrays it is given.
#pragma once

#include "game/GameCommands.h"
#include "runtime/BuildSettings.h"
#include "runtime/values/NumberArray.h"
#include "runtime/values/StringValue.h"

// The game's four whole-run arrays (one entry per frog, index 0, except the
// sine table of 360 whole degrees).
struct GameArrays {
  NumberArray& sineTable;
  NumberArray& jumpState;  // 0 standing, < 0 rising, > 0 falling
  NumberArray& xOffset;    // relative to the platform while standing, else absolute
  NumberArray& row;
};

struct GameState {
  Number screenWidth = 0;
  Number screenHeight = 0;
  Number waterLevel = 0;  // in rows; the frog drowns above its row + 0.5
  Number gameTime = 0;
  Number playing = 0;
  Number rowCount = 0;
  Number is3D = 0;
  Number rowSpacing = 0;  // world units per row in 3D, pixels in 2D
  Number modelScale = 0;
  Number smoothing = 0;
  Number cameraHeight = 0;  // kept from game to game
  Number frogLift = 0;
  Number halfPlatformWidth = 0;
  Number bestRow = 0;  // kept from game to game
  Number playStart = 0;
};

// One row's platform, as the five elements of ComputePlatform's result.
struct Platform {
  Number x;      // centre, fraction of the playfield width
  Number y;      // minus the row number
  Number width;  // fraction of the playfield width
  Number alpha;  // alpha mode: 0 opaque, negative a blended fade
  Number gone;   // 1 when it has vanished
};

// Fixed media slots.
namespace media_slot {
inline constexpr int kFrogObject = 0, kPlatformObject = 1, kWallObject = 2, kWaterObject = 3;
inline constexpr int kFrogSprite = 0, kPlatformSprite = 1, kFadingPlatformSprite = 11,
                     kWaterSprite = 3;
inline constexpr int kJumpSound = 0;
}  // namespace media_slot

// Scan code of Enter, the action key.
inline constexpr int kActionScanCode = 28;

// The row hash that picks a row's kind of movement: a non-negative whole number.
Number RowHash(Number x);

class PondleGame {
 public:
  PondleGame(GameCommands& commands, const GameArrays& arrays) : run_(commands), arrays_(arrays) {}

  // The whole game: start-up, then title, play and game over for ever.
  [[noreturn]] void GameMain();

  // Start-up steps of GameMain: frame limit, arrays, screen, media set, sound
  // and sine table.
  void StartUp();
  // The media set chosen by the platform answer.
  void LoadMedia();
  // One game: title, then play until the game-over screen has been left.
  void PlayOneGame();

  Number GameClock();
  Number ActionPressed();
  void TitleScreen();
  void GameOverScreen();

  // Platform rows.
  void ComputePlatform(Number row, Number time, NumberArray& result);
  // ComputePlatform into the game's own result array, read back.
  Platform PlatformAt(Number row, Number time);
  Number TableSin(Number degrees);
  Number TableCos(Number degrees);

  // Frog movement.
  void StartJump(Number frog, Number time);
  void StartFall(Number frog, Number time);
  void UpdateFrog(Number frog, Number time);
  void ArriveAtRow(Number frog, Number time);

  // Scene and score line.
  void RenderScene(Number time);

  GameState& State() { return state_; }
  const GameArrays& Arrays() const { return arrays_; }

 private:
  void ShowCaptionScreen(const char* caption);
  void LoadMedia3D();
  void LoadMedia2D();
  void DrawFrogs3D(Number time);
  void DrawRows3D(Number time);
  void DrawWater3D();
  void DrawFrogs2D(Number time);
  void DrawRows2D(Number time);
  void DrawWater2D();
  // Frog i's horizontal position and lift for drawing.
  Number FrogX(Number frog, const Platform& platform);
  Number FrogLift(Number frog);
  void FinishScene();

  GameCommands& run_;
  GameArrays arrays_;
  GameState state_;
  NumberArray platform_;
  // Reused texts of the scene, so that a frame builds no new strings.
  StringValue text_;
  StringValue scoreLine_;
};
