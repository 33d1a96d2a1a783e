#include <gtest/gtest.h>

#include "GameFixture.h"

namespace {

TEST(FrogMovement, JumpBecomesAbsoluteAndPlaysTheSoundPanned) {
  GameFixture f;
  f.PutFrog(0, 0, 0.25);
  f.game.StartJump(0, 0);
  EXPECT_NEAR(f.Jump(), -0.01, kTolerance);
  EXPECT_NEAR(f.X(), 0.75, kTolerance);  // row 0's centre 0.5 + 0.25
  const auto sounds = f.run.Named("PlaySoundSlot");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].args[0], 0);
  EXPECT_NEAR(sounds[0].args[1], 0.5, kTolerance);
  EXPECT_EQ(sounds[0].args[2], 1);

  // In the air, neither a jump nor a fall starts.
  f.game.StartJump(0, 0);
  f.game.StartFall(0, 0);
  EXPECT_NEAR(f.Jump(), -0.01, kTolerance);
  EXPECT_EQ(f.run.Named("PlaySoundSlot").size(), 1u);
}

TEST(FrogMovement, JumpThatMissesFallsBackToTheStartRow) {
  GameFixture f;
  f.PutFrog(0, 0, 0);
  f.game.StartJump(0, 0);
  // Five frames of 100 ms: -0.21, -0.41, -0.61, -0.81, then past -1.
  for (int frame = 0; frame < 4; ++frame) f.game.UpdateFrog(0, 0);
  EXPECT_NEAR(f.Jump(), -0.81, kTolerance);
  EXPECT_EQ(f.Row(), 0);
  f.game.UpdateFrog(0, 0);
  // Row 1 at time 0 lies at 0.222 with half width 0.222: the frog at 0.5 is
  // beside it and falls in the same frame, keeping its absolute position.
  EXPECT_EQ(f.Row(), 1);
  EXPECT_NEAR(f.Jump(), 0.01, kTolerance);
  EXPECT_NEAR(f.X(), 0.5, kTolerance);
  // Seven frames of 100/700 bring it back down to row 0, which is as wide
  // as the playfield.
  for (int frame = 0; frame < 6; ++frame) f.game.UpdateFrog(0, 0);
  EXPECT_EQ(f.Row(), 1);
  f.game.UpdateFrog(0, 0);
  EXPECT_EQ(f.Row(), 0);
  EXPECT_EQ(f.Jump(), 0);
  EXPECT_NEAR(f.X(), 0, kTolerance);
}

TEST(FrogMovement, JumpThatLandsRidesTheNewPlatform) {
  GameFixture f;
  f.PutFrog(0, 0, 0);
  // At game time 11375 row 1's platform is centred.
  f.game.StartJump(0, 11375);
  for (int frame = 0; frame < 5; ++frame) f.game.UpdateFrog(0, 11375);
  EXPECT_EQ(f.Row(), 1);
  EXPECT_EQ(f.Jump(), 0);
  EXPECT_NEAR(f.X(), 0, kTolerance);
}

TEST(FrogMovement, LandingEdgeIsHalfThePlatformWidth) {
  // Row 1 at time 0: centre 0.222, half width 0.222 exactly.
  const struct {
    double beyondEdge;
    bool lands;
  } cases[] = {{0, true}, {1e-4, false}};
  for (const auto& c : cases) {
    GameFixture f;
    const Number centre = f.game.PlatformAt(1, 0).x;
    f.PutFrog(0, -1.5, centre * 2 + static_cast<Number>(c.beyondEdge));
    f.game.ArriveAtRow(0, 0);
    EXPECT_EQ(f.Row(), 1);
    EXPECT_NEAR(f.Jump(), c.lands ? 0 : 0.01, kTolerance) << c.beyondEdge;
  }
}

TEST(FrogMovement, VanishingPlatformDropsTheFrog) {
  GameFixture f;
  // Row 5 (fading) is there at time 0 and gone at 69801.
  f.PutFrog(5, 0, 0.1);
  f.game.UpdateFrog(0, 0);
  EXPECT_EQ(f.Jump(), 0);
  f.game.UpdateFrog(0, 69801);
  EXPECT_NEAR(f.Jump(), 0.01, kTolerance);
  EXPECT_NEAR(f.X(), 0.6, kTolerance);
  EXPECT_EQ(f.run.Named("PlaySoundSlot").size(), 0u);  // falling is silent

  // Seven frames reach row 4, whose platform (kind 0, w 962) lies at
  // 0.256624, half width 0.213: beside it, the frog keeps falling. Seven more
  // reach row 3 (kind 2, table sine of 60 degrees) at 0.7459512, half width
  // 0.216: it lands there.
  for (int frame = 0; frame < 7; ++frame) f.game.UpdateFrog(0, 69801);
  EXPECT_EQ(f.Row(), 4);
  EXPECT_NEAR(f.Jump(), 0.01, kTolerance);
  EXPECT_NEAR(f.X(), 0.6, kTolerance);
  for (int frame = 0; frame < 7; ++frame) f.game.UpdateFrog(0, 69801);
  EXPECT_EQ(f.Row(), 3);
  EXPECT_EQ(f.Jump(), 0);
  EXPECT_NEAR(f.X(), 0.6 - 0.7459512146747805, kTolerance);
}

TEST(FrogMovement, WaterAboveHalfARowOverTheFrogEndsTheGame) {
  const struct {
    Number water;
    bool over;
  } cases[] = {{10.5, false}, {10.6, true}};
  for (const auto& c : cases) {
    GameFixture f;
    f.PutFrog(10, 0, 0);
    f.game.State().waterLevel = c.water;
    f.game.State().playing = 1;
    // One frame of "Blub!" before the action, then two idle waits while it
    // is held, then released.
    int queries = 0;
    f.run.action = [&queries] {
      ++queries;
      return queries >= 2 && queries <= 4;
    };
    f.game.UpdateFrog(0, 0);
    SCOPED_TRACE(static_cast<double>(c.water));
    EXPECT_EQ(static_cast<double>(f.game.State().playing), c.over ? 0 : 1);
    const auto texts = f.run.Named("PrintText");
    bool blub = false;
    for (const Call& t : texts) {
      if (t.text != "Blub!") continue;
      blub = true;
      EXPECT_EQ(t.args[0], (640 - 5 * 8) * 0.5);
      EXPECT_EQ(t.args[1], 240);
    }
    EXPECT_EQ(blub, c.over);
    EXPECT_EQ(f.run.Named("IdleUntilInput").size(), c.over ? 2u : 0u);
  }
}

}  // namespace
