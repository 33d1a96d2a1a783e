// The exit switch, the frame limit, the timers and the viewport.
#include "platform/handheld/FrameCommands.h"

#include "platform/handheld/HandheldDisplay.h"
#include "platform/handheld/HandheldRuntime.h"
#include "platform/handheld/SoftRenderer2D.h"
#include "runtime/core/NumberConvert.h"

// Any nonzero value allows exit.
void SetExitAllowed(Number value) { gHandheldApp->AllowExit(value != 0); }

void SetFrameLimit(Number fps) {
  // Only the low 16 bits count: 65536 + 60 is 60, 65536 is 0.
  gHandheldApp->Schedule().SetFrameRate(static_cast<int16_t>(static_cast<uint16_t>(ToInt(fps))));
}

Number FrameTimer() {
  const double difference = gHandheldApp->Schedule().PreciseMilliseconds() - gFrameClock.olderPresent;
  // A difference of zero or less answers 1, so the timer never reads 0 or a negative.
  return difference > 0 ? static_cast<Number>(difference) : 1;
}

// Milliseconds since the clock's start, with no floor.
Number ElapsedTimer() { return static_cast<Number>(gHandheldApp->Schedule().PreciseMilliseconds() - gFrameClock.start); }

void SetViewportCommand(Number x, Number y, Number width, Number height) {
  // The values go to SetSurfaceClip unclamped; OpenDrawArea cuts them to the buffer when an
  // operation draws.
  SetSurfaceClip(gDisplay, ToInt(x), ToInt(y), ToInt(width), ToInt(height));
}
