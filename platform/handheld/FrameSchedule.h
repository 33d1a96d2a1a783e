// The application's clock and the frame schedule kept on it. The clock is
// the performance counter when there is one, else the tick count; the
// schedule is kept in double milliseconds so that it advances however long
// the program runs.
#pragma once

#include <cstdint>

#include "runtime/screen2d/FrameLimiter.h"

class FrameSchedule {
 public:
  // Starts the clock at 0 on the counter, or on the tick count without one.
  void StartClock();
  // Milliseconds since the clock started; the precise form feeds the
  // schedule and the timers, which narrow only their answers.
  double PreciseMilliseconds();
  float Milliseconds() { return static_cast<float>(PreciseMilliseconds()); }

  // Frames per second as a 16-bit number; 0 or less gives a 2 ms period.
  void SetFrameRate(int16_t framesPerSecond) { frames_.SetLimit(framesPerSecond); }
  // The next frame is due now.
  void StartFrames() { frames_.nextFrameTime = PreciseMilliseconds(); }
  // The frame time has passed at `now`.
  bool FrameDue(double now) const { return now > frames_.nextFrameTime; }
  // Moves the frame time a period on from the frame just due; missed frames
  // are skipped, not caught up.
  void NextFrame(double now) { frames_.Advance(now); }

  double FramePeriod() const { return frames_.interval; }
  double NextFrameTime() const { return frames_.nextFrameTime; }
  bool UsesCounter() const { return usesCounter_; }

 private:
  // In double milliseconds: a float32 sum would stop advancing once the
  // period falls under half its step (within days at 60 frames a second).
  FrameLimiter frames_;
  bool usesCounter_ = false;
  int64_t clockStart_ = 0;
  double counterFrequency_ = 0;
  // The tick count wraps every 49.7 days: the clock adds up the unsigned
  // steps between reads instead.
  uint32_t lastTick_ = 0;
  int64_t tickMilliseconds_ = 0;
};
