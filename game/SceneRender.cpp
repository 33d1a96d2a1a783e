// One scene: the camera follows the frog; the frog, the platforms with their
// row numbers and walls, the water and the score line are drawn through the
// 3D commands or, without 3D, as sprites.
#include <cmath>

#include "game/PondleGame.h"
#include "runtime/values/MathCommands.h"

namespace {
// Packed white for the cel-shading light; light -2 selects that effect.
constexpr Number kWhite = 16777215;
constexpr Number kCelShadingLight = -2;
}  // namespace

Number PondleGame::FrogX(Number i, const Platform& p) {
  const Number x = arrays_.xOffset.At(i);
  return arrays_.jumpState.At(i) == 0 ? x + p.x : x;
}

// A standing or falling frog gets its jump state itself; a rising j goes through sin(j*90°), so j
// = -0.5 gives about -0.71. Each call overwrites state_.frogLift, so it holds the last frog drawn.
Number PondleGame::FrogLift(Number i) {
  const Number j = arrays_.jumpState.At(i);
  // Rising eases from 0 down to -1.
  state_.frogLift = j >= 0 ? j : SinDeg(j * 90);
  return state_.frogLift;
}

void PondleGame::RenderScene(Number t) {
  // The camera follows frog 0's row only; other frogs are drawn but do not steer it.
  const Platform p = PlatformAt(arrays_.row.At(0), t);
  // Reset every frame, so the camera moves a tenth of the way to its target each frame: from 0
  // toward 10 it reaches 1, then 1.9.
  state_.smoothing = Number(0.9);
  const Number s = state_.smoothing;
  if (state_.is3D != 0) {
    // p.y is minus the row number, so climbing one row raises the target by one row spacing.
    state_.cameraHeight = s * state_.cameraHeight + (1 - s) * (2 * state_.rowSpacing - p.y);
    const Number camera = state_.cameraHeight;
    run_.Begin3D(1, 100, 35);
    run_.SetCamera3D(0, camera + 3, 10, 0, camera, 0);
    run_.SetLight3D(kCelShadingLight, kWhite, 0, camera, 1, 0, 0, -1, 90);
    run_.SetCulling3D(1);
    DrawFrogs3D(t);
    DrawRows3D(t);
    DrawWater3D();
  } else {
    // At the target, frog 0's platform top (cameraHeight + p.y*rowSpacing) lands two thirds down
    // the screen; truncation keeps it on whole pixels.
    state_.cameraHeight = std::trunc(
        s * state_.cameraHeight + (1 - s) * (2 * state_.screenHeight / 3 - p.y * state_.rowSpacing));
    DrawFrogs2D(t);
    DrawRows2D(t);
    DrawWater2D();
  }
  // FinishScene runs on both paths, so Leave3D is called even after a 2D frame.
  FinishScene();
}

void PondleGame::DrawFrogs3D(Number t) {
  const Number scale = state_.modelScale;
  // The frog count is the size of xOffset's first dimension; jumpState and row are read at the
  // same indices.
  const Number frogs = arrays_.xOffset.DimensionSize(0);
  for (Number i = 0; i < frogs; i = i + 1) {
    const Platform p = PlatformAt(arrays_.row.At(i), t);
    const Number x = FrogX(i, p);
    const Number lift = FrogLift(i);
    run_.SetTextures3D(media_slot::kFrogSprite, -1);
    // The 0..1 fraction maps to -scale/2..scale/2 world units; lift is added to p.y before
    // scaling, so a lift of 1 moves the frog one row spacing.
    run_.SetMovement3D(x * scale - scale * Number(0.5),
                       -(lift + p.y) * state_.rowSpacing + Number(0.375), 0);
    run_.SetScaling3D(Number(0.25), Number(0.25), Number(0.25));
    const Number j = arrays_.jumpState.At(i);
    // The jump state doubles as the animation time for rising and falling.
    if (j < 0)
      run_.DrawObject3D(media_slot::kFrogObject, 0, 6, -j, 1);
    else if (j == 0)
      run_.DrawObjectFrame3D(media_slot::kFrogObject, 0);
    else
      run_.DrawObject3D(media_slot::kFrogObject, 5, 6, j, 1);
  }
}

void PondleGame::DrawRows3D(Number t) {
  const Number scale = state_.modelScale;
  const Number spacing = state_.rowSpacing;
  // The bound is inclusive: rowCount + 1 rows, from start row 0 to rowCount.
  for (Number n = 0; n <= state_.rowCount; n = n + 1) {
    const Platform p = PlatformAt(n, t);
    // A vanished platform draws nothing, not even its wall or row label.
    if (p.gone != 0) continue;
    run_.SetAlphaMode(p.alpha);
    const Number picture = p.alpha != 0 ? media_slot::kFadingPlatformSprite : media_slot::kPlatformSprite;
    run_.SetTextures3D(picture, -1);
    run_.SetMovement3D(p.x * scale - scale * Number(0.5), -p.y * spacing, 0);
    run_.SetScaling3D(scale * p.width, 1, Number(1.5));
    run_.DrawObjectFrame3D(media_slot::kPlatformObject, 0);
    // Reset before the wall and the label, so both draw opaque.
    run_.SetAlphaMode(0);
    if (IntMod(n, 7) == 0) {  // a wall every seventh row
      run_.SetTextures3D(media_slot::kPlatformSprite, -1);
      // +n*spacing is the platform's own height too, since -p.y equals n.
      run_.SetMovement3D(0, n * spacing, 0);
      run_.SetScaling3D(1, 1, 1);
      run_.DrawObjectFrame3D(media_slot::kWallObject, 0);
    }
    // Labels count down: row 0 shows rowCount and the top row shows 0.
    text_.Assign(std::trunc(state_.rowCount - n));
    run_.PrintText3DCommand(text_, -scale / 3, -p.y * spacing, 0, 0);
  }
}

void PondleGame::DrawWater3D() {
  const Number scale = state_.modelScale;
  run_.SetAlphaMode(Number(-0.7));
  run_.SetTextures3D(media_slot::kWaterSprite, -1);
  run_.SetScaling3D(scale * 5, scale, 2);
  // The water's height is waterLevel rows, in the same units as the platforms.
  run_.SetMovement3D(0, state_.rowSpacing * state_.waterLevel, scale * Number(0.25));
  run_.DrawObjectFrame3D(media_slot::kWaterObject, 0);
}

void PondleGame::DrawFrogs2D(Number t) {
  const Number frogs = arrays_.xOffset.DimensionSize(0);
  for (Number i = 0; i < frogs; i = i + 1) {
    const Platform p = PlatformAt(arrays_.row.At(i), t);
    const Number x = FrogX(i, p);
    const Number lift = FrogLift(i);
    // The 16 and 32 pixel offsets place the sprite relative to the frog's point; positions are
    // truncated to whole pixels.
    run_.DrawSpriteCommand(media_slot::kFrogSprite, std::trunc(x * state_.screenWidth - 16),
                           std::trunc((lift + p.y) * state_.rowSpacing + state_.cameraHeight - 32));
  }
}

void PondleGame::DrawRows2D(Number t) {
  const Number width = state_.screenWidth;
  const Number spacing = state_.rowSpacing;
  for (Number n = 0; n <= state_.rowCount; n = n + 1) {
    const Platform p = PlatformAt(n, t);
    if (p.gone != 0) continue;
    // Not reset per row: the row number is drawn in its platform's mode.
    run_.SetAlphaMode(p.alpha);
    const Number picture = p.alpha != 0 ? media_slot::kFadingPlatformSprite : media_slot::kPlatformSprite;
    // Width 640 with a platform width of 0.3 gives 96 pixels on each side of the centre.
    state_.halfPlatformWidth = width * p.width * Number(0.5);
    const Number half = state_.halfPlatformWidth;
    // p.y is negative above row 0, so higher rows sit further up the screen than cameraHeight.
    const Number top = state_.cameraHeight + p.y * spacing;
    // Each platform is drawn a fifth of a row spacing tall.
    run_.DrawStretchedSpriteCommand(picture, width * p.x - half, top, 2 * half, Number(0.2) * spacing);
    // Labels here count down from rowCount + 1 at row 0 to 1 at the top row.
    run_.PrintNumber(std::trunc(state_.rowCount - n + 1), 0, top);
  }
}

void PondleGame::DrawWater2D() {
  run_.SetAlphaMode(Number(-0.7));
  // With waterLevel 2 and spacing 50, the top sits 100 pixels above cameraHeight; the sprite
  // stretches from there to the screen's bottom.
  const Number top = state_.cameraHeight - state_.rowSpacing * state_.waterLevel;
  run_.DrawStretchedSpriteCommand(media_slot::kWaterSprite, 0, top, state_.screenWidth,
                                  state_.screenHeight - top);
}

void PondleGame::FinishScene() {
  run_.Leave3D();
  run_.SetAlphaMode(0);
  const Number row = arrays_.row.At(0);
  // bestRow only grows and carries over between games; it is updated before the line is built, so
  // a new record shows in the same frame.
  if (row > state_.bestRow) state_.bestRow = row;
  scoreLine_.Assign("Position: ");
  scoreLine_.Append(row);
  scoreLine_.Append(" Best: ");
  scoreLine_.Append(state_.bestRow);
  run_.PrintText(scoreLine_, 0, 0);
}
