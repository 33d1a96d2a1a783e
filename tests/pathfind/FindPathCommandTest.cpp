/*
 * Runs FindPathCommand on small maps built from text rows and checks both the cell count it
 * returns and the path array it fills, where each row holds one cell with x in column 0 and y in
 * column 1. Load copies a Grid into a map array, Rows reads the path back as cells, and
 * ExpectDimensionedToNothing confirms that a refused or failed search leaves every dimension of
 * the output at zero. The cases cover open and walled maps, an unreachable goal, clamping of the
 * weight, truncation of the coordinates, invalid requests, and one array serving as both map and
 * output.
 */
#include "pathfind/FindPathCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <vector>

#include "SearchOracles.h"

namespace {

// Dimensions the array to the grid's size before copying; grid.values is row-major, so cell (x, y)
// is at y * width + x.
void Load(NumberArray& array, const Grid& grid) {
  array.Dimension(grid.width, grid.height);
  for (int32_t y = 0; y < grid.height; ++y)
    for (int32_t x = 0; x < grid.width; ++x) array.At(x, y) = grid.values[static_cast<size_t>(y) * grid.width + x];
}

// Size(0) of the path's shape is its cell count, and row i gives the cell (At(i, 0), At(i, 1)).
std::vector<Cell> Rows(NumberArray& path) {
  std::vector<Cell> cells;
  for (int32_t i = 0; i < path.Shape().Size(0); ++i)
    cells.push_back(Cell{static_cast<int32_t>(path.At(i, 0)), static_cast<int32_t>(path.At(i, 1))});
  return cells;
}

void ExpectDimensionedToNothing(const NumberArray& path) {
  for (int n = 0; n < 4; ++n) EXPECT_EQ(path.DimensionSize(n), 0) << n;
}

TEST(FindPathCommand, FiveByFiveOfOnes) {
  NumberArray map, path;
  Load(map, Grid::FromRows({"11111", "11111", "11111", "11111", "11111"}));
  // Nine cells: going corner to corner takes 4 + 4 = 8 single steps, plus the start cell.
  ASSERT_EQ(FindPathCommand(map, path, 0, 0, 0, 4, 4), 9);
  EXPECT_EQ(path.DimensionSize(0), 9);
  EXPECT_EQ(path.DimensionSize(1), 2);
  const std::vector<Cell> cells = Rows(path);
  EXPECT_EQ(cells.front(), (Cell{0, 0}));
  EXPECT_EQ(cells.back(), (Cell{4, 4}));
  // Each step moves exactly one cell horizontally or vertically, so the path has no diagonal steps
  // and skips no cells.
  for (size_t i = 1; i < cells.size(); ++i)
    EXPECT_EQ(std::abs(cells[i].x - cells[i - 1].x) + std::abs(cells[i].y - cells[i - 1].y), 1) << i;
}

TEST(FindPathCommand, ThroughTheGapOfAWall) {
  NumberArray map, path;
  Load(map, Grid::FromRows({"111#111", "111#111", "1111111", "111#111"}));
  // Column 3 is blocked except on row 2, so the route goes down 2, across 6 and up 2: 10 steps and
  // 11 cells. The gap is 5 steps from the start, so it is the cell at index 5.
  ASSERT_EQ(FindPathCommand(map, path, 0.5, 0, 0, 6, 0), 11);
  EXPECT_EQ(Rows(path)[5], (Cell{3, 2}));
}

TEST(FindPathCommand, CutOffGoalEmptiesTheOutput) {
  NumberArray map, path;
  Load(map, Grid::FromRows({"11#1", "11#1", "11#1"}));
  // The output is dimensioned in advance so the test can see that a failed search empties it.
  path.Dimension(3, 2);
  EXPECT_EQ(FindPathCommand(map, path, 0, 0, 0, 3, 1), 0);
  ExpectDimensionedToNothing(path);
}

// Weight -3 acts as 0 and 7 as 1: on this map they choose different paths.
TEST(FindPathCommand, WeightIsClamped) {
  NumberArray map, path;
  Load(map, Grid::FromRows({"11111", "11111", "19991", "#####"}));
  // The cells marked 9 sit on the straight line along row 2. The 7-cell answer is the detour
  // through row 1 around them, and the 5-cell answer goes straight through them.
  const Number clampedLow = FindPathCommand(map, path, -3, 0, 2, 4, 2);
  const std::vector<Cell> low = Rows(path);
  EXPECT_EQ(FindPathCommand(map, path, 0, 0, 2, 4, 2), clampedLow);
  EXPECT_EQ(Rows(path), low);
  EXPECT_EQ(clampedLow, 7);

  const Number clampedHigh = FindPathCommand(map, path, 7, 0, 2, 4, 2);
  const std::vector<Cell> high = Rows(path);
  EXPECT_EQ(FindPathCommand(map, path, 1, 0, 2, 4, 2), clampedHigh);
  EXPECT_EQ(Rows(path), high);
  EXPECT_EQ(clampedHigh, 5);

  // A NaN weight must give the same answer as the low clamp.
  EXPECT_EQ(FindPathCommand(map, path, std::numeric_limits<Number>::quiet_NaN(), 0, 2, 4, 2), clampedLow);
  EXPECT_EQ(Rows(path), low);
}

TEST(FindPathCommand, CoordinatesTruncateTowardZero) {
  NumberArray map, path;
  Load(map, Grid::FromRows({"1111", "1111", "1111"}));
  // (1.9, 2.7) becomes cell (1, 2) and (3.99, 2.2) becomes (3, 2), which gives three cells along
  // row 2.
  ASSERT_EQ(FindPathCommand(map, path, 0, 1.9, 2.7, 3.99, 2.2), 3);
  EXPECT_EQ(Rows(path), (std::vector<Cell>{{1, 2}, {2, 2}, {3, 2}}));
  // -0.5 truncates to 0, a cell on the map.
  EXPECT_EQ(FindPathCommand(map, path, 0, -0.5, 0, 1, 0), 2);
}

// Requests the planner refuses answer like a search without a path.
TEST(FindPathCommand, RefusedRequestsAnswerNoPath) {
  const Number inf = std::numeric_limits<Number>::infinity();
  const Number nan = std::numeric_limits<Number>::quiet_NaN();
  NumberArray ones, blocked, strange, line, never;
  Load(ones, Grid::FromRows({"111", "111"}));
  Load(blocked, Grid::FromRows({"##", "##"}));
  Load(strange, Grid{2, 1, {nan, inf}});
  line.Dimension(5);
  struct Request {
    const char* name;
    NumberArray& map;
    Number sx, sy, gx, gy;
  };
  // In "start on goal", (1.5, 1.9) truncates to (1, 1), the start cell. The map named strange
  // holds only a NaN and an infinity, and line has a single dimension.
  const Request requests[] = {
      {"start on goal", ones, 1, 1, 1.5, 1.9},
      {"start off the map", ones, -1, 0, 2, 1},
      {"goal off the map", ones, 0, 0, 3, 0},
      {"goal far off", ones, 0, 0, 1e30, 0},
      {"goal at infinity", ones, 0, 0, 0, inf},
      {"nothing passable", blocked, 0, 0, 1, 1},
      {"nothing finite", strange, 0, 0, 1, 0},
      {"one-dimensional map", line, 0, 0, 3, 0},
      {"map never dimensioned", never, 0, 0, 1, 0},
  };
  for (const Request& r : requests) {
    SCOPED_TRACE(r.name);
    NumberArray path;
    // Each output is dimensioned to 4 x 2 first, so emptying it is visible.
    path.Dimension(4, 2);
    EXPECT_EQ(FindPathCommand(r.map, path, 0, r.sx, r.sy, r.gx, r.gy), 0);
    ExpectDimensionedToNothing(path);
  }
}

// The map is read before the output is dimensioned, so one array may be both.
TEST(FindPathCommand, MapMayAlsoBeTheOutput) {
  NumberArray array;
  Load(array, Grid::FromRows({"1111"}));
  // Four cells along the single row; the path overwrites the array that held the map.
  ASSERT_EQ(FindPathCommand(array, array, 0, 0, 0, 3, 0), 4);
  EXPECT_EQ(Rows(array), (std::vector<Cell>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
}

}  // namespace
