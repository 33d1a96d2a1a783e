/*
 * Checks the game's row hash, its platform computation and its table sine and cosine against
 * fixed, hand-worked values. RowHash taken modulo 6 gives each row's kind, and the kind decides
 * how ComputePlatform moves that row's platform over game time. ComputePlatform fills five
 * entries: x, the negated row, width, alpha and a gone flag. Every test builds its own
 * GameFixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "runtime/values/MathCommands.h"

namespace {

TEST(RowHash, KnownValues) {
  const struct {
    Number row;
    double hash;
  } cases[] = {{0, 37}, {1, 738}, {3, 2}, {4, 4110}, {5, 86275}, {6, 517653}};
  for (const auto& c : cases) EXPECT_EQ(static_cast<double>(RowHash(c.row)), c.hash) << c.row;
}

TEST(RowHash, KindsOfTheGameRows) {
  // Digit a is the kind of row a for rows 0 to 50; the second loop shows no row below 98 is kind
  // 4, which is why the kind 4 test searches from 98.
  const std::string kinds = "105201323520133352013105201350520133352013205201320";
  ASSERT_EQ(kinds.size(), 51u);
  for (int a = 0; a <= 50; ++a)
    EXPECT_EQ(static_cast<double>(IntMod(RowHash(a), 6)), kinds[static_cast<size_t>(a)] - '0') << "row " << a;
  for (int a = 0; a < 98; ++a) EXPECT_NE(static_cast<double>(IntMod(RowHash(a), 6)), 4) << "row " << a;
}

struct PlatformCase {
  const char* what;
  Number row, time;
  double x, width, alpha, gone;
};

// The result starts empty, so ComputePlatform must dimension it to five entries itself; x, width
// and alpha are compared within kTolerance, the row and gone flag exactly.
void ExpectPlatform(GameFixture& f, const PlatformCase& c) {
  NumberArray result;
  f.game.ComputePlatform(c.row, c.time, result);
  SCOPED_TRACE(c.what);
  EXPECT_EQ(static_cast<double>(result.DimensionSize(0)), 5);
  EXPECT_NEAR(result.At(0), c.x, kTolerance);
  EXPECT_EQ(static_cast<double>(result.At(1)), -static_cast<double>(c.row));
  EXPECT_NEAR(result.At(2), c.width, kTolerance);
  EXPECT_NEAR(result.At(3), c.alpha, kTolerance);
  EXPECT_EQ(static_cast<double>(result.At(4)), c.gone);
}

TEST(ComputePlatform, RowsAtChosenTimes) {
  GameFixture f;
  // A sliding row keeps its centre between width/2 and 1 - width/2; for row 1 at t 10013, w =
  // trunc(0.022022 × 10013) = 220 gives 220/500 = 0.44 of the 0.556 travel, and past 500 it runs
  // back as (1000 - w)/500, so w 660 gives 0.68.
  const PlatformCase cases[] = {
      {"start row, time 0", 0, 0, 0.5, 1, 0, 0},
      {"start row, any time", 0, 123456, 0.5, 1, 0, 0},
      // Time 0: sliding rows at the left edge, the others centred.
      {"kind 0 at time 0", 1, 0, 0.222, 0.444, 0, 0},
      {"kind 5 narrow", 2, 0, 0.5, 0.1, 0, 0},
      {"kind 2 at time 0", 3, 0, 0.5, 0.432, 0, 0},
      {"kind 1 at time 0", 5, 0, 0.5, 0.42, -0.01, 0},
      {"kind 3 at time 0", 6, 0, 0.5, 0.414, 0, 0},
      // Kind 0, row 1: w = trunc(0.022022 t) mod 1000.
      {"kind 0 sliding right (w 220)", 1, 10013, 0.222 + 0.556 * 0.44, 0.444, 0, 0},
      {"kind 0 centred (w 250)", 1, 11375, 0.5, 0.444, 0, 0},
      {"kind 0 sliding back (w 660)", 1, 29993, 0.222 + 0.556 * 0.68, 0.444, 0, 0},
      {"kind 0 wrapped (w 101)", 1, 50018, 0.222 + 0.556 * 0.202, 0.444, 0, 0},
      // Kind 2, row 3: the table sine of 90.27 degrees is the entry of 90.
      {"kind 2 at the right", 3, 15000, 0.216 + 0.568, 0.432, 0, 0},
      // Kind 1, row 5: w = trunc(0.01005 t) mod 1000.
      {"kind 1 w 0", 5, 50, 0.5, 0.42, -0.01, 0},
      {"kind 1 w 98", 5, 9801, 0.5, 0.42, -0.99, 0},
      {"kind 1 w 300", 5, 29900, 0.5, 0.42, -0.95, 0},
      {"kind 1 w 699", 5, 69602, 0.5, 0.42, -0.02, 0},
      {"kind 1 w 701 gone", 5, 69801, 0.5, 0.42, 0, 1},
      // Kind 3, row 6 (width 0.414): g = 0.1006 t; h = |table sine of
      // 0.012072 t + table cosine of 0.012072 t / 13| / 2, whole degrees.
      {"kind 3 table sines of 120 and 99", 6, 10000, 0.207 + 0.586 * 0.9268568722, 0.414, 0, 0},
      {"kind 3 sum below zero (271 and 138)", 6, 52300, 0.207 + 0.586 * 0.1653585444, 0.414, 0, 0},
      {"kind 3 past a turn (127 and 182)", 6, 100000, 0.207 + 0.586 * 0.3818680067, 0.414, 0, 0},
  };
  for (const PlatformCase& c : cases) ExpectPlatform(f, c);
}

TEST(ComputePlatform, FadingSwingRowAtTimeZero) {
  GameFixture f;
  Number row = 98;
  while (IntMod(RowHash(row), 6) != 4) row = row + 1;
  // Width narrows with the row: row 1 gives 49/50 × 0.3 + 0.15 = 0.444, matching the kind 0 cases
  // above.
  const double width = (50 - static_cast<double>(row)) / 50 * 0.3 + 0.15;
  // w 0: alpha +0.01 (kind 1 has -0.01), the real sine of 0 centres it.
  ExpectPlatform(f, {"kind 4", row, 0, width * 0.5 + (1 - width) * 0.5, width, 0.01, 0});
}

// A large enough array keeps its size and its entries past the fifth; only a smaller one is
// redimensioned to 5.
TEST(ComputePlatform, ResultArrayIsDimensionedOnlyWhenTooSmall) {
  GameFixture f;
  NumberArray big;
  big.Dimension(8);
  big.At(7) = 42;
  f.game.ComputePlatform(3, 0, big);
  EXPECT_EQ(static_cast<double>(big.DimensionSize(0)), 8);
  EXPECT_EQ(static_cast<double>(big.At(7)), 42);

  NumberArray small;
  small.Dimension(2);
  f.game.ComputePlatform(3, 0, small);
  EXPECT_EQ(static_cast<double>(small.DimensionSize(0)), 5);
  EXPECT_NEAR(small.At(2), 0.432, kTolerance);
}

// Angles are floored to whole degrees and wrapped into 0 to 359: -0.5 floors to -1, read as 359,
// and 725.9 becomes 725, read as 5.
TEST(TableSine, WholeDegreesWithNegativeAnglesWrapped) {
  GameFixture f;
  const struct {
    Number degrees;
    double entry;
  } cases[] = {{90, 90}, {90.9, 90}, {-90, 270}, {-0.5, 359}, {725.9, 5}, {-720, 0}};
  for (const auto& c : cases)
    EXPECT_NEAR(f.game.TableSin(c.degrees), SinDeg(static_cast<Number>(c.entry)), kTolerance) << c.degrees;
  EXPECT_NEAR(f.game.TableCos(0), 1, kTolerance);
  EXPECT_NEAR(f.game.TableSin(-90), -1, kTolerance);
}

}  // namespace
