// The end of every frame on the handheld and the commands around it. The
// present call closes the 3D frame, offers the two ways out (Back key, close
// button), stamps the clock and shows the back buffer at the frame rate;
// the frame limit keeps only the low 16 bits of its whole part; the wait for
// input returns once a key, the pen or a joystick input changes, or after
// eight passes of 30 ms.
#pragma once

#include <cstdint>

#include "runtime/commands/Commands2D.h"
#include "runtime/commands/FrameCommands.h"
#include "runtime/commands/InputWaits.h"

// While clear, neither the Back key nor the close button ends the program
// and the button is not drawn.
void SetExitAllowed(Number value);

// True when a pen at (x, y) taps the close button's corner of a screen of
// this width and height: top right in portrait, bottom right in landscape.
bool InExitCorner(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t landscape);
