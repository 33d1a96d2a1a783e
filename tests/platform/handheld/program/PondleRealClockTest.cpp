// pondle-ce as a person runs it: a fresh process on the device's real clock,
// headless. A pen tap starts the game; frames dumped some seconds apart show
// the platforms moving and the water rising, and the clock the program
// started its frame schedule from began at (nearly) zero.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HandheldRun.h"
#include "PondleFrames.h"
#include "PondleMedia.h"

namespace {

constexpr int kWidth = 240;
constexpr int kScoreLineRows = 20;
// Real milliseconds from the start: the tap, two frames and the Back key.
constexpr int kEarlyFrameMs = 4000, kLateFrameMs = 10000;
// The water rises one row spacing (40 pixels) every 12 s of play.
constexpr int kLeastWaterRise = 40 * (kLateFrameMs - kEarlyFrameMs) / 12000 / 2;

std::vector<uint16_t> Rows(const HandheldRun& run, int from, int to) {
  std::vector<uint16_t> pixels;
  for (int y = from; y < to; ++y)
    for (int x = 0; x < kWidth; ++x) pixels.push_back(run.Pixel(x, y));
  return pixels;
}

TEST(PondleOnTheRealClock, PlatformsMoveAndTheWaterRisesAfterATap) {
  HandheldRun run;
  const std::string folder = InstallPondleMedia(run);
  const std::string dir = run.Program().TempDir();
  // The run's profile starts on the virtual clock; this line takes it back.
  const std::string profile = "clock real\n"
                              "at 2000 pen-down 120 200\nat 2300 pen-up 120 200\n"
                              "at " + std::to_string(kEarlyFrameMs) + " dump " + dir + "/early.bin\n"
                              "at " + std::to_string(kLateFrameMs) + " dump " + dir + "/late.bin\n"
                              "at " + std::to_string(kLateFrameMs + 500) + " key-down 27\n";
  const ProgramResult result = run.Run(PONDLE_CE, profile, 90, folder);
  ASSERT_TRUE(result.exited && result.status == 0) << result.err;

  // The schedule's first frame time is written as hundredths of a
  // millisecond: a start-up's worth of time, never a wrapped clock.
  const std::vector<std::string> log = run.LogLines();
  size_t at = 0;
  while (at + 1 < log.size() && log[at] != "next flip @") ++at;
  ASSERT_LT(at + 1, log.size()) << "no first frame time in the log";
  const long long hundredths = std::atoll(log[at + 1].c_str());
  EXPECT_GE(hundredths, 0) << log[at + 1];
  EXPECT_LT(hundredths, 5000 * 100) << log[at + 1];

  ASSERT_TRUE(run.LoadFrame("early.bin"));
  const int earlyWater = WaterTop(run);
  ASSERT_TRUE(run.LoadFrame("late.bin"));
  const int lateWater = WaterTop(run);
  EXPECT_GE(earlyWater - lateWater, kLeastWaterRise);

  // Above the water in both frames, below the score line: the platforms.
  ASSERT_TRUE(run.LoadFrame("early.bin"));
  const std::vector<uint16_t> early = Rows(run, kScoreLineRows, lateWater);
  ASSERT_TRUE(run.LoadFrame("late.bin"));
  const std::vector<uint16_t> late = Rows(run, kScoreLineRows, lateWater);
  size_t changed = 0;
  for (size_t i = 0; i < early.size(); ++i) changed += early[i] != late[i];
  EXPECT_GT(changed, early.size() / 20);
}

}  // namespace
