// Start-up, the media set chosen by the platform answer, and the endless round
// of title, play and game over.
#include "game/PondleGame.h"
#include "runtime/values/MathCommands.h"
#include "runtime/values/StringOperators.h"

namespace {
constexpr Number kFramesPerSecond = 10;
constexpr Number kRowCount = 50;
// Water rises one row every 12 seconds, starting one row below row 0.
constexpr Number kMillisecondsPerWaterRow = 12000;
}  // namespace

// The game clock runs at three times the elapsed timer. It drives both the play scene and the
// caption screens' scene.
Number PondleGame::GameClock() { return run_.ElapsedTimer() * 3; }

Number PondleGame::ActionPressed() {
  if (run_.QueryMouse(3) != 0) return 1;  // left button
  return run_.KeyDown(kActionScanCode) != 0 ? 1 : 0;
}

void PondleGame::LoadMedia3D() {
  // In 3D a row is 0.99 world units apart; the 2D set spaces rows by an eighth of the screen
  // height instead.
  state_.rowSpacing = Number(0.99);
  state_.modelScale = 6;
  StringValue name;
  name = "frog1.xmo";
  run_.LoadObject3D(name, media_slot::kFrogObject);
  run_.LoadSpriteFile("frog1.bmp", media_slot::kFrogSprite);
  name = "platform.xmo";
  run_.LoadObject3D(name, media_slot::kPlatformObject);
  run_.LoadSpriteFile("wall.bmp", media_slot::kPlatformSprite);
  run_.LoadSpriteFile("wall2.bmp", media_slot::kFadingPlatformSprite);
  name = "wall.xmo";
  run_.LoadObject3D(name, media_slot::kWallObject);
  name = "water.xmo";
  run_.LoadObject3D(name, media_slot::kWaterObject);
  run_.LoadSpriteFile("water.bmp", media_slot::kWaterSprite);
}

void PondleGame::LoadMedia2D() {
  state_.rowSpacing = state_.screenHeight * Number(0.125);
  run_.LoadSpriteFile("frogsmal.bmp", media_slot::kFrogSprite);
  run_.LoadSpriteFile("platsmal.bmp", media_slot::kPlatformSprite);
  run_.LoadSpriteFile("platsmal2.bmp", media_slot::kFadingPlatformSprite);
  run_.LoadSpriteFile("water.bmp", media_slot::kWaterSprite);
}

void PondleGame::LoadMedia() {
  state_.rowCount = kRowCount;
  state_.is3D = 1;
  // Only the answer "WINCE" selects the 2D set; any other answer, an empty one included, keeps 3D.
  if (StringEqual(run_.QueryPlatform(""), "WINCE") != 0) state_.is3D = 0;
  if (state_.is3D != 0)
    LoadMedia3D();
  else
    LoadMedia2D();
}

void PondleGame::StartUp() {
  run_.SetFrameLimit(kFramesPerSecond);
  // The frog arrays are dimensioned here, before PlayOneGame writes index 0 of each.
  arrays_.jumpState.Dimension(1);
  arrays_.xOffset.Dimension(1);
  arrays_.row.Dimension(1);
  run_.QueryScreenSize(state_.screenWidth, state_.screenHeight);
  LoadMedia();
  run_.LoadSoundFile("frog.wav", media_slot::kJumpSound, 1);
  arrays_.sineTable.Dimension(360);
  for (Number i = 0; i < 360; i = i + 1) arrays_.sineTable.At(i) = SinDeg(i);
}

void PondleGame::ShowCaptionScreen(const char* caption) {
  Number charWidth = 0, charHeight = 0;
  run_.FontCharSize(charWidth, charHeight);
  const StringValue text(caption);
  // The scene is redrawn every frame until the action is pressed. Leave3D comes before the 2D veil
  // and caption are drawn over it.
  while (ActionPressed() == 0) {
    RenderScene(GameClock());
    run_.Leave3D();
    run_.SetAlphaMode(Number(-0.5));  // a half-transparent water veil
    run_.DrawStretchedSpriteCommand(media_slot::kWaterSprite, 0, 0, state_.screenWidth,
                                    state_.screenHeight);
    run_.SetAlphaMode(0);
    // The caption is centred horizontally: "Blub!" at 8-pixel characters on a 240-pixel screen
    // starts at (240 − 40) / 2 = 100.
    run_.PrintText(text, (state_.screenWidth - Number(text.Length()) * charWidth) * Number(0.5),
                   state_.screenHeight * Number(0.5));
    run_.PresentFrame();
  }
}

void PondleGame::TitleScreen() {
  ShowCaptionScreen("Pondle!");
  state_.playing = 0;
}

void PondleGame::GameOverScreen() {
  ShowCaptionScreen("Blub!");
  while (ActionPressed() != 0) run_.IdleUntilInput();
  state_.playing = 0;
}

void PondleGame::PlayOneGame() {
  arrays_.jumpState.At(0) = 0;
  arrays_.xOffset.At(0) = 0;
  arrays_.row.At(0) = 0;
  state_.waterLevel = state_.rowCount;  // the title shows everything under water
  TitleScreen();
  state_.playing = 1;
  state_.playStart = run_.ElapsedTimer();
  while (state_.playing != 0) {
    state_.gameTime = GameClock();
    // The water level starts at -1 and rises one row per 12 s. A frog still on row 0 goes under
    // once the level passes 0.5, just after 18 s.
    state_.waterLevel = (run_.ElapsedTimer() - state_.playStart) / kMillisecondsPerWaterRow - 1;
    if (ActionPressed() != 0 && arrays_.jumpState.At(0) == 0) StartJump(0, state_.gameTime);
    // UpdateFrog may run GameOverScreen, which clears playing, so this loop ends after the current
    // frame.
    UpdateFrog(0, state_.gameTime);
    RenderScene(state_.gameTime);
    run_.PresentFrame();
  }
}

void PondleGame::GameMain() {
  StartUp();
  // GameMain never returns; each pass plays one title, game and game-over round.
  for (;;) PlayOneGame();
}
