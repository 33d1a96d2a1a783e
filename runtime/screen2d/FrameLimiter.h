// The frame-rate limiter's deadline arithmetic, apart from SDL so that it can
// run against a fake clock. Deadlines move forward by whole intervals only,
// so a steady frame rate keeps its phase and late frames are skipped rather
// than caught up.
#pragma once

#include <cstdint>

struct FrameLimiter {
  double nextFrameTime = 0.0;  // milliseconds of the clock
  double interval = 0.0;       // milliseconds

  // 1000 / fps as a double; 2 ms when fps <= 0.
  void SetLimit(int32_t fps);

  // Moves the deadline past a wait that ended at `now`: one interval, then,
  // when the frame was late, as many whole intervals as reach `now`.
  void Advance(double now);

  // The limiter's wait: pumps events once, then keeps pumping while the
  // clock has not passed the deadline, then advances the deadline. Returns
  // the milliseconds spent plus 1, or 0.0 as soon as pump() answers 0.
  template <typename Clock, typename Pump>
  double Wait(Clock&& ticks, Pump&& pump) {
    const double t0 = static_cast<double>(ticks());
    double now = t0;
    if (pump() == 0) return 0.0;
    while (now <= nextFrameTime) {
      if (pump() == 0) return 0.0;
      now = static_cast<double>(ticks());
    }
    Advance(now);
    return now - t0 + 1.0;
  }
};
