// The clock and the frame schedule on a virtual clock: every clock read
// moves time on by the profile's step, so the busy wait ends.
#include <cmath>

#include "platform/handheld/HandheldApp.h"
#include "tests/platform/handheld/device/HandheldFixture.h"

namespace {

constexpr uint64_t kDayMs = 24ull * 60 * 60 * 1000;

class FrameScheduleTest : public HandheldTest {
 protected:
  void TearDown() override {
    delete app;
    app = nullptr;
    HandheldTest::TearDown();
  }
  void Create(const std::string& clock) {
    Profile("clock virtual\n" + clock);
    app = new HandheldApp();
    ASSERT_EQ(app->CreateMainWindow(nullptr, 240, 320, 0), 1);
  }
  HandheldApp* app = nullptr;
};

TEST_F(FrameScheduleTest, FrameRateGivesThePeriod) {
  Create("clock-step-us 100");
  const struct {
    int16_t rate;
    double period;
  } cases[] = {{60, 1000.0 / 60}, {0, 2.0}, {-5, 2.0}, {1, 1000.0}, {static_cast<int16_t>(32768 + 60), 2.0}};
  for (const auto& c : cases) {
    app->Schedule().SetFrameRate(c.rate);
    EXPECT_DOUBLE_EQ(app->Schedule().FramePeriod(), c.period) << c.rate;
  }
}

// A late frame is not waited for: the schedule moves to the first period
// boundary at or after now, and the answer is the short time spent.
TEST_F(FrameScheduleTest, LateFrameSkipsToTheNextBoundary) {
  Create("clock-step-us 100");
  app->PresentBackBuffer();  // the first frame only advances the schedule
  const double scheduled = app->Schedule().NextFrameTime();
  device::AdvanceClock(50);
  const float waited = app->PresentBackBuffer();
  EXPECT_GE(waited, 1.0f);
  EXPECT_LT(waited, 2.0f);
  const double now = app->Schedule().Milliseconds();
  EXPECT_GE(app->Schedule().NextFrameTime(), now - 1);
  EXPECT_LT(app->Schedule().NextFrameTime(), now + app->Schedule().FramePeriod());
  const double periods = (app->Schedule().NextFrameTime() - scheduled) / app->Schedule().FramePeriod();
  EXPECT_NEAR(periods, std::round(periods), 1e-6) << "whole periods only";
}

// On time, the present call waits until the frame time has passed.
TEST_F(FrameScheduleTest, OnTimeFrameWaitsForItsTime) {
  Create("clock-step-us 100");
  app->PresentBackBuffer();
  const double due = app->Schedule().NextFrameTime();
  app->PresentBackBuffer();
  EXPECT_GT(app->Schedule().Milliseconds(), due);
  EXPECT_NEAR(app->Schedule().NextFrameTime() - due, app->Schedule().FramePeriod(), 1e-9);
}

// After a week of running, one period is far below a float's step; the
// schedule must still advance by a period a frame and the wait still end.
TEST_F(FrameScheduleTest, ScheduleStillAdvancesAfterAWeek) {
  for (const char* clock : {"clock-step-us 100", "perf-frequency 0\nclock-step-us 1000"}) {
    delete app;
    app = nullptr;
    Fresh();
    device::Reset();
    Create(clock);
    device::AdvanceClock(7 * kDayMs);
    app->PresentBackBuffer();
    const double due = app->Schedule().NextFrameTime();
    EXPECT_GT(due, 6.0 * kDayMs) << clock;
    const float waited = app->PresentBackBuffer();
    EXPECT_NEAR(app->Schedule().NextFrameTime() - due, app->Schedule().FramePeriod(), 1e-6) << clock;
    EXPECT_GT(waited, 1.0f) << clock;
    EXPECT_LT(waited, 40.0f) << clock;
  }
}

// Without a performance counter the tick count serves, and its wrap after
// 49.7 days must not throw the clock back.
TEST_F(FrameScheduleTest, TickCountWrapKeepsTheClockGoing) {
  Create("perf-frequency 0\nclock-step-us 1000\ntick-start 4294967000");
  EXPECT_FALSE(app->Schedule().UsesCounter());
  const float before = app->Schedule().Milliseconds();
  device::AdvanceClock(1000);
  const float after = app->Schedule().Milliseconds();
  EXPECT_GT(after, before + 999);
  EXPECT_LT(after, before + 1100);
  app->PresentBackBuffer();
  const float waited = app->PresentBackBuffer();
  EXPECT_LT(waited, 40.0f);
}

}  // namespace
