// pondle-ce asked to show its screen in a window on a display that takes the
// connection and never answers: the program ends within its own deadline
// with the reason and status 1, instead of waiting for good.
#include <gtest/gtest.h>

#include "HandheldRun.h"
#include "SilentDisplay.h"

namespace {

TEST(PondleOnASilentDisplay, EndsWithTheReasonAndStatusOne) {
  const SilentDisplay silent;
  ASSERT_FALSE(silent.Name().empty()) << "no free display number";
  HandheldRun run;
  run.Program().SetEnv("DISPLAY", silent.Name());
  const ProgramResult result = run.Run(PONDLE_CE, "display window");
  ASSERT_TRUE(result.exited) << "still waiting for the display when it was stopped";
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "the device's screen cannot be shown: the X display " + silent.Name() + " does not answer\n");
}

}  // namespace
