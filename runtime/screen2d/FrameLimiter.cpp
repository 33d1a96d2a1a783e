#include "runtime/screen2d/FrameLimiter.h"

void FrameLimiter::SetLimit(int32_t fps) {
  interval = fps > 0 ? 1000.0 / static_cast<double>(fps) : 2.0;
}

void FrameLimiter::Advance(double now) {
  nextFrameTime += interval;
  if (interval > 0.0) {
    while (now > nextFrameTime) nextFrameTime += interval;
  }
}
