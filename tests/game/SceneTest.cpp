#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "runtime/values/MathCommands.h"

namespace {

void ExpectArgs(const Call& call, const std::vector<double>& args) {
  ASSERT_EQ(call.args.size(), args.size()) << call.name;
  for (size_t i = 0; i < args.size(); ++i) EXPECT_NEAR(call.args[i], args[i], kTolerance) << call.name << " " << i;
}

// The calls after the first one named `first`, up to `count` of them.
std::vector<Call> CallsFrom(const ScriptedCommands& run, const std::string& first, size_t count) {
  for (size_t i = 0; i < run.calls.size(); ++i)
    if (run.calls[i].name == first)
      return {run.calls.begin() + static_cast<long>(i),
              run.calls.begin() + static_cast<long>(std::min(run.calls.size(), i + count))};
  return {};
}

TEST(ScoreLine, ShowsTheRowAndTheBestRowSoFar) {
  GameFixture f;
  f.game.State().bestRow = 7;
  const struct {
    Number row;
    const char* line;
  } cases[] = {{3, "Position: 3 Best: 7"}, {12, "Position: 12 Best: 12"}, {2, "Position: 2 Best: 12"}};
  for (const auto& c : cases) {
    f.run.Clear();
    f.PutFrog(c.row, 0, 0);
    f.game.RenderScene(0);
    const auto texts = f.run.Named("PrintText");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, c.line);
    EXPECT_EQ(texts.back().args, (std::vector<double>{0, 0}));
  }
}

TEST(Scene3D, CameraFrogRowsWallsAndWater) {
  GameFixture f;
  f.PutFrog(0, 0, 0);
  f.game.State().waterLevel = 2;
  f.game.RenderScene(0);

  // The camera moves a tenth of the way from 0 toward 2 rows above the frog.
  const auto head = CallsFrom(f.run, "Begin3D", 4);
  ASSERT_EQ(head.size(), 4u);
  ExpectArgs(head[0], {1, 100, 35});
  ExpectArgs(head[1], {0, 3.198, 10, 0, 0.198, 0});
  ExpectArgs(head[2], {-2, 16777215, 0, 0.198, 1, 0, 0, -1, 90});
  ExpectArgs(head[3], {1});

  const auto frog = CallsFrom(f.run, "SetTextures3D", 4);
  ExpectArgs(frog[0], {0, -1});
  ExpectArgs(frog[1], {0, 0.375, 0});
  ExpectArgs(frog[2], {0.25, 0.25, 0.25});
  EXPECT_EQ(frog[3].name, "DrawObjectFrame3D");
  ExpectArgs(frog[3], {0, 0});

  // At time 0 no platform is gone: 51 platforms, walls at rows 0, 7, ..., 49,
  // row numbers 50 down to 0.
  int platforms = 0, walls = 0;
  for (const Call& c : f.run.Named("DrawObjectFrame3D")) {
    platforms += c.args[0] == 1;
    walls += c.args[0] == 2;
  }
  EXPECT_EQ(platforms, 51);
  EXPECT_EQ(walls, 8);
  const auto numbers = f.run.Named("PrintText3D");
  ASSERT_EQ(numbers.size(), 51u);
  EXPECT_EQ(numbers.front().text, "50");
  EXPECT_EQ(numbers.back().text, "0");
  ExpectArgs(numbers[1], {-2, 0.99, 0, 0});

  // Row 1 (opaque, sliding) and row 5 (fading, picture 11).
  const auto& calls = f.run.calls;
  bool sawRow1 = false;
  for (size_t i = 0; i + 3 < calls.size(); ++i) {
    if (calls[i].name != "SetMovement3D" || std::abs(calls[i].args[1] - 0.99) > kTolerance || calls[i].args[0] == 0)
      continue;
    ExpectArgs(calls[i - 2], {0});
    ExpectArgs(calls[i - 1], {1, -1});
    ExpectArgs(calls[i], {0.222 * 6 - 3, 0.99, 0});
    ExpectArgs(calls[i + 1], {6 * 0.444, 1, 1.5});
    sawRow1 = true;
  }
  EXPECT_TRUE(sawRow1);
  bool sawFading = false;
  for (size_t i = 0; i + 1 < calls.size(); ++i)
    if (calls[i].name == "SetAlphaMode" && std::abs(calls[i].args[0] + 0.01) < kTolerance) {
      ExpectArgs(calls[i + 1], {11, -1});
      sawFading = true;
    }
  EXPECT_TRUE(sawFading);

  const auto tail = std::vector<Call>(calls.end() - 8, calls.end());
  ExpectArgs(tail[0], {-0.7});
  ExpectArgs(tail[1], {3, -1});
  ExpectArgs(tail[2], {30, 6, 2});
  ExpectArgs(tail[3], {0, 1.98, 1.5});
  ExpectArgs(tail[4], {3, 0});
  EXPECT_EQ(tail[5].name, "Leave3D");
  ExpectArgs(tail[6], {0});
  EXPECT_EQ(tail[7].name, "PrintText");
}

// A wall every seventh row from row 0: the platform texture, at the row's
// height (0.99 a row) in the middle, unscaled, and drawn right after its
// row's platform.
TEST(Scene3D, WallsStandOnEverySeventhRow) {
  GameFixture f;
  f.PutFrog(0, 0, 0);
  f.game.RenderScene(0);
  const auto& calls = f.run.calls;
  std::vector<double> wallRows;
  for (size_t i = 0; i < calls.size(); ++i) {
    const Call& c = calls[i];
    if (c.name != "DrawObjectFrame3D" || c.args[0] != 2) continue;
    ASSERT_GE(i, 5u);
    const double row = calls[i - 2].args[1] / 0.99;
    wallRows.push_back(std::round(row));
    SCOPED_TRACE(row);
    ExpectArgs(c, {2, 0});
    EXPECT_EQ(calls[i - 3].name, "SetTextures3D");
    ExpectArgs(calls[i - 3], {1, -1});
    EXPECT_EQ(calls[i - 2].name, "SetMovement3D");
    ExpectArgs(calls[i - 2], {0, std::round(row) * 0.99, 0});
    EXPECT_EQ(calls[i - 1].name, "SetScaling3D");
    ExpectArgs(calls[i - 1], {1, 1, 1});
    // The platform of the same row: drawn, then the alpha mode back to 0.
    EXPECT_EQ(calls[i - 4].name, "SetAlphaMode");
    ExpectArgs(calls[i - 4], {0});
    EXPECT_EQ(calls[i - 5].name, "DrawObjectFrame3D");
    ExpectArgs(calls[i - 5], {1, 0});
    EXPECT_NEAR(calls[i - 7].args[1], std::round(row) * 0.99, kTolerance);
  }
  EXPECT_EQ(wallRows, (std::vector<double>{0, 7, 14, 21, 28, 35, 42, 49}));
}

TEST(Scene3D, FrogFramesFollowTheJumpState) {
  const struct {
    Number jump;
    std::vector<double> draw;  // object, from, to, time, interpolate
    double lift;
  } cases[] = {
      {-0.5, {0, 0, 6, 0.5, 1}, static_cast<double>(SinDeg(-45))},  // rising: eased by the sine
      {0.3, {0, 5, 6, 0.3, 1}, 0.3},            // falling
  };
  for (const auto& c : cases) {
    GameFixture f;
    f.PutFrog(0, c.jump, 0.25);  // absolute in the air
    f.game.RenderScene(0);
    const auto frog = CallsFrom(f.run, "SetTextures3D", 4);
    ExpectArgs(frog[1], {0.25 * 6 - 3, -c.lift * 0.99 + 0.375, 0});
    EXPECT_EQ(frog[3].name, "DrawObject3D");
    ExpectArgs(frog[3], c.draw);
  }
}

TEST(Scene3D, GoneRowsAreNotDrawn) {
  GameFixture f;
  f.PutFrog(0, 0, 0);
  f.game.RenderScene(69801);  // row 5 has vanished
  for (const Call& c : f.run.Named("PrintText3D")) EXPECT_NE(c.text, "45");
}

TEST(Scene2D, SpritesInScreenPixels) {
  GameFixture f("WINCE", 240, 320);
  f.PutFrog(0, 0, 0);
  f.game.State().waterLevel = 1;
  f.game.RenderScene(0);
  EXPECT_TRUE(f.run.Named("Begin3D").empty());
  EXPECT_EQ(f.run.Named("Leave3D").size(), 1u);

  // camera = trunc(0.1 x 2 x 320 / 3) = 21; spacing 40.
  const auto frog = f.run.Named("DrawSprite");
  ASSERT_EQ(frog.size(), 1u);
  ExpectArgs(frog[0], {0, 104, -11});
  const auto stretched = f.run.Named("DrawStretchedSprite");
  ASSERT_EQ(stretched.size(), 52u);  // 51 platforms and the water
  ExpectArgs(stretched[0], {1, 0, 21, 240, 8});
  ExpectArgs(stretched[1], {1, 240 * 0.222 - 240 * 0.444 * 0.5, -19, 240 * 0.444, 8});
  ExpectArgs(stretched.back(), {3, 0, -19, 240, 339});
  const auto numbers = f.run.Named("PrintNumber");
  ASSERT_EQ(numbers.size(), 51u);
  ExpectArgs(numbers[0], {51, 0, 21});
  ExpectArgs(numbers[50], {1, 0, 21 - 50 * 40});

  // Each row number is printed in its platform's alpha mode: at time 0 the
  // fading rows (kind 1: rows 5, 12, 19, 21, 26, 33, 40 and 47) show
  // -0.01, all others are opaque. Row n shows 51 - n.
  const std::vector<int> fading = {5, 12, 19, 21, 26, 33, 40, 47};
  double alpha = 0;
  int printed = 0;
  for (const Call& c : f.run.calls) {
    if (c.name == "SetAlphaMode") alpha = c.args[0];
    if (c.name != "PrintNumber") continue;
    const int n = 51 - static_cast<int>(c.args[0]);
    const bool fades = std::find(fading.begin(), fading.end(), n) != fading.end();
    EXPECT_NEAR(alpha, fades ? -0.01 : 0, kTolerance) << "row " << n;
    ++printed;
  }
  EXPECT_EQ(printed, 51);

  // The camera keeps moving toward the frog's row, in whole pixels.
  f.run.Clear();
  f.game.RenderScene(0);
  ExpectArgs(f.run.Named("DrawSprite")[0], {0, 104, 40 - 32});
}

}  // namespace
