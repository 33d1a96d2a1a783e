// The clock of the present call and the timer commands, in milliseconds of
// SDL's clock.
#pragma once

#include "runtime/commands/FrameCommands.h"

struct FrameClock {
  double start;
  double olderPresent;
  double newerPresent;
};

extern FrameClock gFrameClock;

// Start time and both present stamps := now.
void RestartFrameClock();
// The newer stamp becomes the older one and now the newer one.
void StampPresent();
