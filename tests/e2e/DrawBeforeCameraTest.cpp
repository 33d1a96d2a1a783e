// The desktop program drawing before any camera: the view-cone test, with
// the eye and the target both at the origin, keeps a box the script has
// scaled round the eye and nothing else.
#include <gtest/gtest.h>

#include <string>

#include "ProgramRun.h"

namespace {

TEST(DrawBeforeCamera, OnlyAScaledMeshRoundTheEyeIsDrawn) {
  const struct {
    const char* drawCase;
    std::string lit;
  } cases[] = {
      // A box of half-size 10 round the eye fills the 640 x 480 screen.
      {"scaled", "lit 307200 of 307200"},
      {"camera", "lit 307200 of 307200"},
      // Nothing set: level 0 has no scale of the script's.
      {"nothing", "lit 0 of 307200"},
      // In front of the eye, where the starting view would show it, but its
      // bounding sphere does not hold the eye.
      {"away", "lit 0 of 307200"},
  };
  for (const auto& c : cases) {
    ProgramRun run;
    run.SetEnv("CORVANE_CAMERA_CASE", c.drawCase);
    const ProgramResult result = run.Run(DRAW_BEFORE_CAMERA_GAME);
    ASSERT_TRUE(result.exited) << c.drawCase << result.err;
    EXPECT_EQ(result.status, 0) << c.drawCase << result.err;
    EXPECT_NE(result.out.find(c.lit), std::string::npos) << c.drawCase << ": " << result.out;
  }
}

}  // namespace
