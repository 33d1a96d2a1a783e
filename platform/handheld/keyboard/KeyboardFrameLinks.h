// What the keyboard takes from the program's frame loop: the frame time for
// the cursor blink, and the present call with its short wait for input.
#pragma once

#include "platform/handheld/commands/InputWaits.h"
#include "platform/handheld/commands/RuntimeLinks.h"
#include "runtime/BuildSettings.h"

// Milliseconds since the older present stamp; 1 when that is 0 or less.
Number FrameTimer();
