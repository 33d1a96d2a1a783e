// The stylus: its position in the program's screen coordinates (turned with
// the screen in landscape), its raw position as the window reports it, the
// movement gathered since the present call last cleared it, and the buttons.
#pragma once

#include <cstdint>

struct PointerState {
  int16_t screenX = 0;
  int16_t screenY = 0;
  int16_t rawX = 0;
  int16_t rawY = 0;
  int16_t dx = 0;
  int16_t dy = 0;
  uint8_t left = 0;
  uint8_t right = 0;
};

extern PointerState gPointer;

// Zeroes the screen position and both buttons.
void ClearPointerState();
// Places the pen at a screen position, so that the next update gives it back.
void SetPointerPosition(int16_t screenX, int16_t screenY);
// The screen position from the raw one; with accumulate, the movement is
// added to dx, dy.
void UpdatePointerState(uint8_t accumulate);
