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

// The deadline after a late frame is the first one of the grid
// next + k x interval that is not before now, as adding the interval one at
// a time would find it (up to that sum's own rounding).
TEST(FrameLimiter, LateFrameLandsOnTheFirstDeadlineNotBeforeNow) {
  const struct {
    double interval, next, now;
  } cases[] = {
      {10.0, 100.0, 130.0},  // exactly two intervals late: lands on now
      {10.0, 100.0, 131.0},
      {20.0, 100.0, 1000.0},
      {1000.0 / 60.0, 1000.0, 1234.0},
      {1000.0 / 60.0, 1000.0 + 1000.0 / 60.0, 98765.0},
      {1000.0 / 7.0, 5.0, 100000.0},
  };
  for (const auto& c : cases) {
    double expected = c.next + c.interval;
    while (c.now > expected) expected += c.interval;
    FrameLimiter limiter;
    limiter.interval = c.interval;
    limiter.nextFrameTime = c.next;
    limiter.Advance(c.now);
    EXPECT_NEAR(limiter.nextFrameTime, expected, c.interval / 1000) << c.interval << " " << c.now;
    EXPECT_GE(limiter.nextFrameTime, c.now);
  }
}

// The largest limit a script can set gives an interval of under a
// microsecond; a late frame still skips its missed deadlines at once, and
// every frame after it takes no longer than the first.
TEST(FrameLimiter, HugeLimitSkipsMissedDeadlinesInOneStep) {
  FrameLimiter limiter;
  limiter.SetLimit(INT32_MAX);
  limiter.nextFrameTime = 0.0;
  FakeClock clock{3600000};  // an hour late
  for (int frame = 0; frame < 10; ++frame) {
    const double now = clock.now;
    EXPECT_EQ(limiter.Wait(clock, [] { return 1; }), 1.0) << frame;
    EXPECT_GE(limiter.nextFrameTime, now);
    EXPECT_LE(limiter.nextFrameTime, now + 2 * limiter.interval);
    EXPECT_EQ(clock.reads, frame + 1);
  }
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
