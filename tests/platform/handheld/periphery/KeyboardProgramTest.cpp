// Line input in the whole handheld program: start-up, the real present call
// and idle wait, and pen taps the device plays after given frame flips.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/platform/handheld/program/HandheldRun.h"

namespace {

// Down after one flip, up after the next; the keyboard is up long before
// the first tap.
std::string Taps(const std::vector<std::pair<int, int>>& points) {
  std::string profile;
  int flip = 20;
  for (const auto& [x, y] : points) {
    const std::string at = std::to_string(x) + " " + std::to_string(y) + "\n";
    profile += "flip " + std::to_string(flip) + " pen-down " + at;
    profile += "flip " + std::to_string(flip + 2) + " pen-up " + at;
    flip += 4;
  }
  return profile;
}

TEST(KeyboardProgramTest, TappedTextReachesTheScript) {
  HandheldRun run;
  // 240 x 320: shift, "a", "1", a tap below the screen, "2", backspace, OK.
  const std::string profile = Taps({{5, 305}, {25, 275}, {10, 205}, {100, 330}, {28, 205}, {220, 205}, {230, 235}});
  const ProgramResult result = run.Run(KEYBOARD_GAME, profile, 90);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.status, 0);
  const std::vector<std::string> log = run.LogLines();
  const auto typed = std::find(log.begin(), log.end(), "typed");
  ASSERT_NE(typed, log.end()) << "the keyboard never returned";
  ASSERT_NE(typed + 1, log.end());
  EXPECT_EQ(*(typed + 1), "xA1");
}

}  // namespace
