// The end of every frame: clock stamps, end keys, the shadow pass closed,
// buffers swapped at the frame limit, and the next frame prepared.
#pragma once

#include "runtime/commands/FrameCommands.h"
