/*
 * Keeps three SDL tick stamps in milliseconds: a restart sets all three, each present shifts the
 * newer stamp into the older one, and the timer commands measure from them.
 */
#include "platform/desktop/FrameClock.h"

#include <SDL/SDL.h>

FrameClock gFrameClock{};

namespace {
double Now() { return static_cast<double>(SDL_GetTicks()); }
}  // namespace

void RestartFrameClock() {
  const double now = Now();
  gFrameClock = {now, now, now};
}

void StampPresent() {
  gFrameClock.olderPresent = gFrameClock.newerPresent;
  gFrameClock.newerPresent = Now();
}

Number FrameTimer() {
  const double elapsed = Now() - gFrameClock.olderPresent;
  // A zero or negative gap answers 1, so FrameTimer never returns 0.
  return static_cast<Number>(elapsed <= 0 ? 1 : elapsed);
}

Number ElapsedTimer() { return static_cast<Number>(Now() - gFrameClock.start); }
