// The frog stands on its row's platform and rides along with it; the action
// makes it rise to the row above, and a vanished platform or a landing beside
// one makes it fall to the row below.
#include "game/PondleGame.h"
#include "runtime/values/MathCommands.h"

void PondleGame::StartJump(Number i, Number t) {
  if (arrays_.jumpState.At(i) != 0) return;
  const Platform p = PlatformAt(arrays_.row.At(i), t);
  arrays_.jumpState.At(i) = Number(-0.01);
  Number& x = arrays_.xOffset.At(i);
  x = x + p.x;  // absolute while in the air
  run_.PlaySoundSlot(media_slot::kJumpSound, x * 2 - 1, 1);
}

void PondleGame::StartFall(Number i, Number t) {
  if (arrays_.jumpState.At(i) != 0) return;
  const Platform p = PlatformAt(arrays_.row.At(i), t);
  arrays_.jumpState.At(i) = Number(0.01);
  Number& x = arrays_.xOffset.At(i);
  x = x + p.x;
}

void PondleGame::UpdateFrog(Number i, Number t) {
  const Number j = arrays_.jumpState.At(i);
  if (j < 0) {
    arrays_.jumpState.At(i) = j - run_.FrameTimer() / 500;  // a rise takes about 500 ms
    ArriveAtRow(i, t);
  } else if (j > 0) {
    arrays_.jumpState.At(i) = j + run_.FrameTimer() / 700;  // a fall about 700 ms per row
    ArriveAtRow(i, t);
  } else if (PlatformAt(arrays_.row.At(i), t).gone != 0) {
    StartFall(i, t);
  }
  if (state_.waterLevel > arrays_.row.At(i) + Number(0.5)) GameOverScreen();
}

void PondleGame::ArriveAtRow(Number i, Number t) {
  const Number j = arrays_.jumpState.At(i);
  if (AbsValue(j) <= 1) return;
  Number& row = arrays_.row.At(i);
  if (j > 1)
    row = row - 1;
  else
    row = row + 1;
  arrays_.jumpState.At(i) = 0;
  const Platform p = PlatformAt(row, t);
  Number& x = arrays_.xOffset.At(i);
  const Number oldX = x;
  x = x - p.x;  // relative to the new platform again
  if (p.gone != 0)
    StartFall(i, t);
  else if (AbsValue(p.x - oldX) > p.width * Number(0.5))  // beside the platform
    StartFall(i, t);
}
