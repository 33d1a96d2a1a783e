// The end of every frame and the timers: the same commands on every
// platform, each implemented by its platform's frame.
#pragma once

#include "runtime/BuildSettings.h"

// Shows the frame at the frame limit and starts the next one; the end keys
// of the platform end the program here.
void PresentFrame();
// Frames per second, truncated.
void SetFrameLimit(Number fps);
// Milliseconds since the present call before the last one; at least 1.
Number FrameTimer();
// Milliseconds since start-up finished.
Number ElapsedTimer();
