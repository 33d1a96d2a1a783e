#include "runtime/screen2d/FrameLimiter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A millisecond clock that advances by one on every read, starting at
// `start`, and an event pump that can be told to report a quit.
struct FakeClock {
  uint32_t now;
  int reads = 0;
  uint32_t operator()() {
    ++reads;
    return now++;
  }
};

TEST(FrameLimiter, IntervalIsThousandOverTheLimitOrTwoMilliseconds) {
  const struct {
    int32_t fps;
    double interval;
  } cases[] = {{60, 1000.0 / 60.0}, {50, 20.0}, {1, 1000.0}, {0, 2.0}, {-5, 2.0}};
  for (const auto& c : cases) {
    FrameLimiter limiter;
    limiter.SetLimit(c.fps);
    EXPECT_EQ(limiter.interval, c.interval) << c.fps;
  }
}

TEST(FrameLimiter, SixtyFramesAdvanceTheDeadlineBySixteenAndTwoThirds) {
  FrameLimiter limiter;
  limiter.SetLimit(60);
  limiter.nextFrameTime = 1000.0;
  FakeClock clock{1000};
  double expected = 1000.0;
  for (int frame = 0; frame < 6; ++frame) {
    const double spent = limiter.Wait(clock, [] { return 1; });
    expected += 1000.0 / 60.0;
    EXPECT_EQ(limiter.nextFrameTime, expected) << frame;
    // The wait ends on the first whole millisecond past the old deadline.
    EXPECT_GT(spent, 1.0);
    EXPECT_GT(static_cast<double>(clock.now - 1), expected - 1000.0 / 60.0);
  }
}

TEST(FrameLimiter, LateFrameSkipsWholeIntervalsWithoutWaiting) {
  FrameLimiter limiter;
  limiter.interval = 10.0;
  limiter.nextFrameTime = 100.0;
  // 3.5 intervals past the deadline.
  FakeClock clock{135};
  EXPECT_EQ(limiter.Wait(clock, [] { return 1; }), 1.0);
  EXPECT_EQ(clock.reads, 1);
  EXPECT_EQ(limiter.nextFrameTime, 140.0);
  // The next frame is waited for normally: until the clock passes 140.
  clock.now = 136;
  EXPECT_EQ(limiter.Wait(clock, [] { return 1; }), 141.0 - 136.0 + 1.0);
  EXPECT_EQ(limiter.nextFrameTime, 150.0);
}

TEST(FrameLimiter, QuitDuringOrBeforeTheWaitAnswersZero) {
  for (int quitOnPump : {1, 3}) {
    FrameLimiter limiter;
    limiter.interval = 10.0;
    limiter.nextFrameTime = 100.0;
    FakeClock clock{90};
    int pumps = 0;
    EXPECT_EQ(limiter.Wait(clock, [&] { return ++pumps == quitOnPump ? 0 : 1; }), 0.0);
    EXPECT_EQ(pumps, quitOnPump);
    EXPECT_EQ(limiter.nextFrameTime, 100.0);
  }
}

}  // namespace
