#include "runtime/screen2d/FrameLimiter.h"

#include <cmath>

void FrameLimiter::SetLimit(int32_t fps) {
  interval = fps > 0 ? 1000.0 / static_cast<double>(fps) : 2.0;
}

void FrameLimiter::Advance(double now) {
  nextFrameTime += interval;
  if (interval > 0.0 && now > nextFrameTime) {
    // A late frame skips every deadline it missed in one step: the fewest
    // whole intervals that bring the deadline to now or later. Adding them
    // one by one would spin for ages at a huge limit, whose interval is a
    // tiny fraction of a millisecond.
    nextFrameTime += std::ceil((now - nextFrameTime) / interval) * interval;
    // The quotient may round down by an ulp; one more interval then.
    if (now > nextFrameTime) nextFrameTime += interval;
  }
}
