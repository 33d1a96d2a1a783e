// The end of every frame: clock stamps, end keys, the shadow pass closed,
// buffers swapped at the frame limit, and the next frame prepared.
#pragma once

#include "runtime/BuildSettings.h"

void PresentFrame();
// The frame-limit command: frames per second, truncated.
void SetFrameLimit(Number fps);
