#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "runtime/values/MathCommands.h"

namespace {

struct Load {
  std::string command;
  std::string name;
  double slot;
};

std::vector<Load> Loads(const ScriptedCommands& run) {
  std::vector<Load> loads;
  for (const Call& c : run.calls)
    if (c.name.rfind("Load", 0) == 0) loads.push_back({c.name, c.text, c.args[0]});
  return loads;
}

void ExpectLoads(const ScriptedCommands& run, const std::vector<Load>& expected) {
  const auto loads = Loads(run);
  ASSERT_EQ(loads.size(), expected.size());
  for (size_t i = 0; i < loads.size(); ++i) {
    EXPECT_EQ(loads[i].command, expected[i].command) << i;
    EXPECT_EQ(loads[i].name, expected[i].name) << i;
    EXPECT_EQ(loads[i].slot, expected[i].slot) << i;
  }
}

TEST(StartUp, DesktopLoadsThe3DSet) {
  NumberArray sine, jump, x, row;
  ScriptedCommands run;
  PondleGame game(run, {sine, jump, x, row});
  game.StartUp();
  ASSERT_FALSE(run.calls.empty());
  EXPECT_EQ(run.calls[0].name, "SetFrameLimit");
  EXPECT_EQ(run.calls[0].args[0], 10);
  EXPECT_EQ(run.Named("QueryPlatform")[0].text, "");
  ExpectLoads(run, {{"LoadObject3D", "frog1.xmo", 0},
                    {"LoadSpriteFile", "frog1.bmp", 0},
                    {"LoadObject3D", "platform.xmo", 1},
                    {"LoadSpriteFile", "wall.bmp", 1},
                    {"LoadSpriteFile", "wall2.bmp", 11},
                    {"LoadObject3D", "wall.xmo", 2},
                    {"LoadObject3D", "water.xmo", 3},
                    {"LoadSpriteFile", "water.bmp", 3},
                    {"LoadSoundFile", "frog.wav", 0}});
  EXPECT_EQ(run.Named("LoadSoundFile")[0].args[1], 1);
  EXPECT_EQ(static_cast<double>(game.State().is3D), 1);
  EXPECT_NEAR(game.State().rowSpacing, 0.99, kTolerance);
  EXPECT_EQ(static_cast<double>(game.State().modelScale), 6);
  EXPECT_EQ(static_cast<double>(game.State().rowCount), 50);
  EXPECT_EQ(static_cast<double>(sine.DimensionSize(0)), 360);
  EXPECT_EQ(static_cast<double>(sine.At(90)), static_cast<double>(SinDeg(90)));
  for (NumberArray* perFrog : {&jump, &x, &row}) EXPECT_EQ(static_cast<double>(perFrog->DimensionSize(0)), 1);
}

TEST(StartUp, HandheldAnswerLoadsThe2DSet) {
  NumberArray sine, jump, x, row;
  ScriptedCommands run;
  run.platformAnswer = "WINCE";
  run.screenWidth = 240;
  run.screenHeight = 320;
  PondleGame game(run, {sine, jump, x, row});
  game.StartUp();
  ExpectLoads(run, {{"LoadSpriteFile", "frogsmal.bmp", 0},
                    {"LoadSpriteFile", "platsmal.bmp", 1},
                    {"LoadSpriteFile", "platsmal2.bmp", 11},
                    {"LoadSpriteFile", "water.bmp", 3},
                    {"LoadSoundFile", "frog.wav", 0}});
  EXPECT_EQ(static_cast<double>(game.State().is3D), 0);
  EXPECT_EQ(static_cast<double>(game.State().rowSpacing), 40);
}

TEST(StartUp, OnlyTheExactAnswerWinceMeansHandheld) {
  for (const char* answer : {"wince", "WINCE ", "LINUX"}) {
    NumberArray sine, jump, x, row;
    ScriptedCommands run;
    run.platformAnswer = answer;
    PondleGame game(run, {sine, jump, x, row});
    game.StartUp();
    EXPECT_EQ(static_cast<double>(game.State().is3D), 1) << answer;
  }
}

TEST(ActionInput, LeftButtonFirstThenEnter) {
  const struct {
    bool button, enter;
    double pressed;
    std::vector<std::string> reads;
  } cases[] = {
      {true, false, 1, {"QueryMouse"}},
      {false, true, 1, {"QueryMouse", "KeyDown"}},
      {false, false, 0, {"QueryMouse", "KeyDown"}},
  };
  for (const auto& c : cases) {
    GameFixture f;
    f.run.leftButton = [&c] { return c.button; };
    f.run.action = [&c] { return c.enter; };
    EXPECT_EQ(static_cast<double>(f.game.ActionPressed()), c.pressed);
    EXPECT_EQ(f.run.Sequence({"QueryMouse", "KeyDown"}), c.reads);
    const auto mouse = f.run.Named("QueryMouse");
    EXPECT_EQ(mouse[0].args[0], 3);
    for (const Call& key : f.run.Named("KeyDown")) EXPECT_EQ(key.args[0], 28);
  }
}

// Whole runs of the endless loop, stopped by the scripted present call.
struct LoopRun {
  NumberArray sine, jump, x, row;
  ScriptedCommands run;
  PondleGame game{run, {sine, jump, x, row}};

  // Index (in presents) of each frame that printed `text`.
  std::vector<int> FramesPrinting(const std::string& text) const {
    std::vector<int> frames;
    int frame = 0;
    for (const Call& c : run.calls) {
      if (c.name == "PresentFrame") ++frame;
      if (c.name == "PrintText" && c.text == text) frames.push_back(frame);
    }
    return frames;
  }
};

TEST(GameLoop, TitleThenPlayWithAnAtOnceJumpThenDrowning) {
  LoopRun r;
  // Enter is held from the third title check on, through the first frame of
  // play, then released.
  int queries = 0;
  r.run.action = [&queries] {
    ++queries;
    return queries == 3 || queries == 4;
  };
  r.run.frameLimit = 400;
  EXPECT_THROW(r.game.GameMain(), StopRun);

  // Two title frames, centred "Pondle!" under the water veil.
  const auto title = r.FramesPrinting("Pondle!");
  ASSERT_EQ(title, (std::vector<int>{0, 1}));
  const auto texts = r.run.Named("PrintText");
  for (const Call& c : texts) {
    if (c.text == "Pondle!") { EXPECT_EQ(c.args, (std::vector<double>{(640 - 7 * 8) * 0.5, 240})); }
  }

  // The held action jumps in the first frame of play (sound once).
  EXPECT_EQ(r.run.Named("PlaySoundSlot").size(), 1u);

  // The game-over screen starts in the first frame whose water level, with
  // the game started at 200 ms, is above the frog's row + 0.5.
  const auto blub = r.FramesPrinting("Blub!");
  ASSERT_FALSE(blub.empty());
  const int playFrames = blub.front() - 2;  // presents of play before it
  auto water = [](int frame) { return (100.0 * (2 + frame) - 200) / 12000 - 1; };
  const double row = static_cast<double>(r.row.At(0));
  EXPECT_GT(water(playFrames), row + 0.5);
  EXPECT_LE(water(playFrames - 1), row + 0.5);
}

// Every title and game-over frame: the scene, then out of 3D, a
// half-transparent water veil over the whole screen, the blending off again
// and the centred text on top, then the present.
TEST(GameLoop, TitleAndGameOverTextsStandOnAWaterVeil) {
  LoopRun r;
  int queries = 0;
  r.run.action = [&queries] { return ++queries == 3; };
  r.run.frameLimit = 400;
  EXPECT_THROW(r.game.GameMain(), StopRun);

  const struct {
    const char* text;
    double x;
  } screens[] = {{"Pondle!", (640 - 7 * 8) * 0.5}, {"Blub!", (640 - 5 * 8) * 0.5}};
  const auto& calls = r.run.calls;
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.text);
    int frames = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].name != "PrintText" || calls[i].text != screen.text) continue;
      ++frames;
      ASSERT_GE(i, 4u);
      ASSERT_LT(i + 1, calls.size());
      EXPECT_EQ(calls[i - 4].name, "Leave3D");
      EXPECT_EQ(calls[i - 3].name, "SetAlphaMode");
      EXPECT_EQ(calls[i - 3].args, (std::vector<double>{-0.5}));
      EXPECT_EQ(calls[i - 2].name, "DrawStretchedSprite");
      EXPECT_EQ(calls[i - 2].args, (std::vector<double>{3, 0, 0, 640, 480}));
      EXPECT_EQ(calls[i - 1].name, "SetAlphaMode");
      EXPECT_EQ(calls[i - 1].args, (std::vector<double>{0}));
      EXPECT_EQ(calls[i].args, (std::vector<double>{screen.x, 240}));
      EXPECT_EQ(calls[i + 1].name, "PresentFrame");
      // The scene of the frame was drawn before the veil.
      EXPECT_EQ(calls[i - 5].name, "PrintText");
      EXPECT_EQ(calls[i - 5].text.rfind("Position: ", 0), 0u);
    }
    EXPECT_GE(frames, 2);
  }
}

TEST(GameLoop, GameTimeAndWaterFollowTheClockUntilEighteenSeconds) {
  // The title is left at once, so play frame k starts k x 100 ms after the
  // game began; the frog stays on row 0.
  const struct {
    int presents;
    double gameTime, water;
    bool over;
  } cases[] = {
      {2, 300, 100.0 / 12000 - 1, false},       // 300 game units per frame
      {181, 54000, 0.5, false},                 // 18 s: level with row 0 + 0.5
      {182, 54300, 18100.0 / 12000 - 1, true},  // just after: game over
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.presents);
    LoopRun r;
    int queries = 0;
    r.run.action = [&queries] { return ++queries == 1; };
    r.run.frameLimit = c.presents;
    EXPECT_THROW(r.game.GameMain(), StopRun);
    EXPECT_EQ(static_cast<double>(r.row.At(0)), 0);
    EXPECT_NEAR(r.game.State().gameTime, c.gameTime, kTolerance);
    EXPECT_NEAR(r.game.State().waterLevel, c.water, kTolerance);
    EXPECT_EQ(r.FramesPrinting("Blub!").empty(), !c.over);
  }
}

TEST(GameLoop, ActionAfterGameOverStartsANewGameAtTheTitle) {
  LoopRun r;
  int blubFrame = -1;
  int queriesSinceBlub = 0;
  size_t seenCalls = 0;
  r.run.action = [&] {
    for (; blubFrame < 0 && seenCalls < r.run.calls.size(); ++seenCalls)
      if (r.run.calls[seenCalls].text == "Blub!") blubFrame = r.run.frames;
    if (blubFrame < 0) return r.run.frames == 0;  // leave the title at once
    // Leave game over after its second frame and hold the key through one
    // idle wait.
    ++queriesSinceBlub;
    return queriesSinceBlub == 2 || queriesSinceBlub == 3;
  };
  r.run.frameLimit = 260;
  EXPECT_THROW(r.game.GameMain(), StopRun);
  ASSERT_GE(blubFrame, 0);
  const auto title = r.FramesPrinting("Pondle!");
  ASSERT_FALSE(title.empty());
  EXPECT_GT(title.back(), blubFrame);
  EXPECT_FALSE(r.run.Named("IdleUntilInput").empty());  // waited for the release
  // A new game: the frog is back on row 0 and the title shows everything
  // under water.
  EXPECT_EQ(static_cast<double>(r.row.At(0)), 0);
  EXPECT_EQ(static_cast<double>(r.game.State().waterLevel), 50);
}

}  // namespace
