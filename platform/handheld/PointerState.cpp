// In landscape the screen is the device turned a quarter: screen x runs down
// the device and screen y across it. All arithmetic is 16-bit, as the
// window's coordinates are.
#include "platform/handheld/PointerState.h"

#include "platform/handheld/HandheldDisplay.h"

PointerState gPointer;

void ClearPointerState() {
  gPointer.screenX = 0;
  gPointer.screenY = 0;
  gPointer.left = 0;
  gPointer.right = 0;
}

void SetPointerPosition(int16_t screenX, int16_t screenY) {
  gPointer.screenX = screenX;
  gPointer.screenY = screenY;
  if (gDisplay.landscape) {
    gPointer.rawX = screenY;
    gPointer.rawY = static_cast<int16_t>(gDisplay.width - screenX);
  } else {
    gPointer.rawX = screenX;
    gPointer.rawY = screenY;
  }
}

void UpdatePointerState(uint8_t accumulate) {
  int16_t x = gPointer.rawX;
  int16_t y = gPointer.rawY;
  if (gDisplay.landscape) {
    x = static_cast<int16_t>(gDisplay.width - gPointer.rawY);
    y = gPointer.rawX;
  }
  if (accumulate) {
    gPointer.dx = static_cast<int16_t>(gPointer.dx + (x - gPointer.screenX));
    gPointer.dy = static_cast<int16_t>(gPointer.dy + (y - gPointer.screenY));
  }
  gPointer.screenX = x;
  gPointer.screenY = y;
}
