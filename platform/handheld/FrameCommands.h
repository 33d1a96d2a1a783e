// The end of every frame on the handheld and the commands around it: the
// wait for input, the exit switch, frame limit, timers and viewport.
#pragma once

#include <cstdint>

#include "runtime/BuildSettings.h"

// Closes the 3D frame, offers the two ways out (Back key, close button),
// stamps the clock and shows the back buffer at the frame rate.
void PresentFrame();
// Returns once a key, the pen or a joystick input changes, or after eight
// passes of 30 ms.
void IdleUntilInput();
// While clear, neither the Back key nor the close button ends the program
// and the button is not drawn.
void SetExitAllowed(Number value);
// Frames per second; only the low 16 bits of the whole part count.
void SetFrameLimit(Number fps);
// Milliseconds since the present call before the last one; at least 1.
Number FrameTimer();
// Milliseconds since start-up finished.
Number ElapsedTimer();
// The 2D clip rectangle of the back buffer; a size below 1 selects the whole
// screen. It stays until the next call.
void SetViewportCommand(Number x, Number y, Number width, Number height);

// True when a pen at (x, y) taps the close button's corner of a screen of
// this width and height: top right in portrait, bottom right in landscape.
bool InExitCorner(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t landscape);
