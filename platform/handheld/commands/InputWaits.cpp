// The waits poll the keys and the pen; the idle wait between key tests is
// where the end keys and the exit corner are honoured.
#include "platform/handheld/commands/InputWaits.h"

#include "platform/handheld/KeyCapture.h"
#include "platform/handheld/commands/InputCommands.h"

namespace {

constexpr int kLastWaitedKey = 254;
constexpr int kEnterKey = 28;

bool AnyKeyHeld() {
  PollKeys(gKeyCapture);
  for (int code = 0; code <= kLastWaitedKey; ++code)
    if (IsKeyDown(gKeyCapture, code)) return true;
  return false;
}

bool PenRightOrEnterDown() {
  Number x, y, left, right;
  ReadMouseState(x, y, left, right);
  PollKeys(gKeyCapture);
  return left != 0 || right != 0 || IsKeyDown(gKeyCapture, kEnterKey);
}

}  // namespace

void WaitKey() {
  while (!AnyKeyHeld()) IdleUntilInput();
}

void WaitMouseButton() {
  while (PenRightOrEnterDown()) {
  }
  while (!PenRightOrEnterDown()) {
  }
}
