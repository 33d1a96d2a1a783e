// Hand-worked searches on small maps. Cells of value 1 everywhere cost 2 after
// normalisation (the dearest cell costs 2).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SearchOracles.h"
#include "pathfind/AStarPlanner.h"

namespace {

struct HandCase {
  const char* name;
  std::vector<const char*> rows;
  SearchRequest request;
  std::vector<Cell> path;  // empty: no path
  float cost;
  uint32_t openCount;
  int32_t closedCount;
};

// 1/9 + 1 and the float sums of the steps, in path order.
const float kCheap = 1.0f / 9.0f + 1.0f;
float Sum(std::initializer_list<float> steps) {
  float g = 0.0f;
  for (float s : steps) g = g + s;
  return g;
}

TEST(AStarPlanner, HandWorkedSearches) {
  const HandCase cases[] = {
      {"row of three", {"111"}, {{0, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}, 4.0f, 0, 3},
      {"column upwards", {"1", "1", "1", "1"}, {{0, 3}, {0, 0}}, {{0, 3}, {0, 2}, {0, 1}, {0, 0}}, 6.0f, 0, 4},
      // (1, 0) and (0, 1) tie; the one queued first, (1, 0), is taken first.
      {"tie goes to the earlier", {"11", "11"}, {{0, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}, 4.0f, 0, 4},
      {"tie at weight one half", {"11", "11"}, {{0, 0}, {1, 1}, 0.5f}, {{0, 0}, {1, 0}, {1, 1}}, 4.0f, 0, 4},
      // Weight 0 walks round the dear row; weight 1 heads straight through it.
      {"dear row avoided",
       {"11111", "11111", "19991", "#####"},
       {{0, 2}, {4, 2}, 0.0f},
       {{0, 2}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}},
       Sum({kCheap, kCheap, kCheap, kCheap, kCheap, kCheap}),
       ~0u,
       -1},
      {"dear row taken",
       {"11111", "11111", "19991", "#####"},
       {{0, 2}, {4, 2}, 1.0f},
       {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}},
       Sum({2.0f, 2.0f, 2.0f, kCheap}),
       4,
       5},
      {"half the largest costs 1.5", {"21"}, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}, 1.5f, 0, 2},
      {"zero and below block", {"1", "0", "1"}, {{0, 0}, {0, 2}}, {}, -1.0f, 0, 1},
      {"goal walled in",
       {"11111", "1###1", "1#1#1", "1###1", "11111"},
       {{0, 0}, {2, 2}},
       {},
       -1.0f,
       0,
       16},
      {"goal blocked", {"111", "111", "11#"}, {{0, 0}, {2, 2}}, {}, -1.0f, 0, 8},
      {"diagonal goal, four neighbours", {"1#", "#1"}, {{0, 0}, {1, 1}}, {}, -1.0f, 0, 1},
      {"diagonal between blocked sides",
       {"1#", "#1"},
       {{0, 0}, {1, 1}, 0.0f, true},
       {{0, 0}, {1, 1}},
       2.0f * DiagonalFactor(),
       0,
       2},
      {"diagonal at straight cost", {"1#", "#1"}, {{0, 0}, {1, 1}, 0.0f, true, false}, {{0, 0}, {1, 1}}, 2.0f, 0, 2},
      // Values 4, 2 and 1 cost 2, 1.5 and 1.25, so every sum below is exact.
      // (2, 0) is taken before (0, 0): the right neighbour is visited first.
      {"right before left", {"141", "212"}, {{1, 0}, {2, 1}}, {{1, 0}, {2, 0}, {2, 1}}, 2.75f, 1, 5},
      // Same with diagonals: (2, 0) is expanded before the goal (0, 0), and
      // the three diagonal and straight cells below stay open.
      {"right before left, eight neighbours",
       {"141", "114"},
       {{1, 0}, {0, 0}, 0.0f, true},
       {{1, 0}, {0, 0}},
       1.25f,
       3,
       3},
      // Weight 1 runs into the dead end (2, 0) over the dear row and closes
      // (2, 1) at g 5.25; (1, 1) then reaches it at 4.5, so it is opened
      // again and the path leads through (1, 1).
      {"closed node reopened",
       {"144#1", "111#1", "11111"},
       {{0, 0}, {4, 0}, 1.0f},
       {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {4, 2}, {4, 1}, {4, 0}},
       10.75f,
       2,
       10},
      // (2, 0) is improved to f 2.75 after the goal was queued with f 2.75:
      // queued again, it goes behind the goal, which is taken first.
      {"improved node queued behind an equal f",
       {"2411", "4421"},
       {{3, 1}, {0, 1}, 0.5f},
       {{3, 1}, {2, 1}, {1, 1}, {0, 1}},
       5.5f,
       2,
       5},
  };
  for (const HandCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SearchOutcome outcome = RunPlanner(Grid::FromRows(c.rows), c.request);
    EXPECT_EQ(outcome.found, !c.path.empty());
    EXPECT_EQ(outcome.path, c.path);
    EXPECT_EQ(outcome.cost, c.cost);
    if (c.closedCount >= 0) {
      EXPECT_EQ(outcome.openCount, c.openCount);
      EXPECT_EQ(outcome.closedCount, c.closedCount);
    }
  }
}

TEST(AStarPlanner, WallWithAGap) {
  const Grid grid = Grid::FromRows({"11#11", "11#11", "11#11", "11#11", "11111"});
  for (float weight : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(weight);
    const SearchOutcome outcome = RunPlanner(grid, {{0, 0}, {4, 0}, weight});
    ASSERT_TRUE(outcome.found);
    EXPECT_NE(std::find(outcome.path.begin(), outcome.path.end(), Cell{2, 4}), outcome.path.end());
    if (weight <= 0.5f) {  // the cheapest: 12 steps of 2
      EXPECT_EQ(outcome.path.size(), 13u);
      EXPECT_EQ(outcome.cost, 24.0f);
    }
  }
}

TEST(AStarPlanner, ConfigureRefusals) {
  const Grid ones = Grid::FromRows({"111", "111", "111"});
  struct Refusal {
    const char* name;
    Grid grid;
    SearchRequest request;
  };
  const Number inf = std::numeric_limits<Number>::infinity();
  const Number nan = std::numeric_limits<Number>::quiet_NaN();
  const Refusal refusals[] = {
      {"start on goal", ones, {{1, 1}, {1, 1}}},
      {"start x left", ones, {{-1, 0}, {2, 2}}},
      {"start x right", ones, {{3, 0}, {2, 2}}},
      {"start y below", ones, {{0, 3}, {2, 2}}},
      {"goal x right", ones, {{0, 0}, {3, 2}}},
      {"goal y above", ones, {{0, 0}, {2, -1}}},
      {"far off", ones, {{0, 0}, {std::numeric_limits<int32_t>::max(), 0}}},
      {"nothing positive", Grid{2, 2, {0, -1, -5, 0}}, {{0, 0}, {1, 1}}},
      {"nothing finite", Grid{2, 2, {inf, nan, -inf, nan}}, {{0, 0}, {1, 1}}},
      {"empty map", Grid{0, 0, {}}, {{0, 0}, {0, 0}}},
      {"no rows", Grid{3, 0, {}}, {{0, 0}, {1, 0}}},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    bool configured = true;
    EXPECT_FALSE(RunPlanner(r.grid, r.request, &configured).found);
    EXPECT_FALSE(configured);
  }
}

// Values that are not finite block their cell instead of spoiling the costs
// of every other cell (and the search's comparisons).
TEST(AStarPlanner, NonFiniteCostsBlock) {
  std::vector<Number> odd = {std::numeric_limits<Number>::infinity(), -std::numeric_limits<Number>::infinity(),
                             std::numeric_limits<Number>::quiet_NaN()};
  if constexpr (!kHandheld) odd.push_back(static_cast<Number>(1e300));  // beyond single precision
  for (Number value : odd) {
    SCOPED_TRACE(value);
    Grid row = Grid::FromRows({"111"});
    row.At(1, 0) = value;
    EXPECT_FALSE(RunPlanner(row, {{0, 0}, {2, 0}}).found);

    Grid square = Grid::FromRows({"111", "111", "111"});
    square.At(2, 2) = value;
    const SearchOutcome outcome = RunPlanner(square, {{0, 0}, {2, 0}});
    EXPECT_EQ(outcome.cost, 4.0f);
  }
}

// A cell value counts as what it is in single precision: a desktop number
// just above the largest single rounds down to it and stays passable (the
// dearest cell, cost 2; the ones beside it cost 1 + 1 / FLT_MAX = 1), and
// one too small for a single rounds to 0, which blocks.
TEST(AStarPlanner, CellValuesAreTakenInSinglePrecision) {
  if constexpr (kHandheld) GTEST_SKIP() << "the handheld's numbers are singles already";
  Grid row = Grid::FromRows({"111"});
  row.At(1, 0) = static_cast<Number>(std::numeric_limits<float>::max()) * (1 + std::ldexp(1.0, -30));
  const SearchOutcome outcome = RunPlanner(row, {{0, 0}, {2, 0}});
  ASSERT_TRUE(outcome.found);
  EXPECT_EQ(outcome.cost, 3.0f);

  row.At(1, 0) = static_cast<Number>(1e-300);
  EXPECT_FALSE(RunPlanner(row, {{0, 0}, {2, 0}}).found);
}

TEST(AStarPlanner, StateAcrossResetSearchAndClear) {
  const Grid grid = Grid::FromRows({"11111", "11#11", "11#11", "11111"});
  const SearchRequest request{{0, 1}, {4, 2}, 0.25f};
  const SearchOutcome expected = LiteralSearch(grid, request);
  ASSERT_TRUE(expected.found);

  AStarPlanner planner;
  EXPECT_EQ(planner.Status(), 1);
  EXPECT_EQ(planner.PathCost(), -1.0f);
  ASSERT_EQ(planner.Configure(request.ParamsFor(grid)), 1);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    planner.Reset();
    EXPECT_EQ(planner.Status(), 0);
    EXPECT_EQ(planner.OpenCount(), 1u);
    EXPECT_EQ(planner.Search(), 1);
    EXPECT_EQ(planner.Status(), 1);
    EXPECT_EQ(planner.SearchCount(), 1);
    EXPECT_EQ(planner.PathCost(), expected.cost);
    EXPECT_EQ(planner.PathLength(), static_cast<int32_t>(expected.path.size()));
    EXPECT_EQ(planner.OpenCount(), expected.openCount);
    EXPECT_EQ(planner.ClosedCount(), expected.closedCount);
    if (round == 1) continue;  // the next reset follows a search without Clear
    planner.Clear();
    EXPECT_EQ(planner.Result(), nullptr);
    EXPECT_EQ(planner.OpenCount(), 0u);
    EXPECT_EQ(planner.ClosedCount(), 0);
  }

  // A new request on the same planner, and a refused one that keeps it.
  const Grid other = Grid::FromRows({"1111"});
  ASSERT_EQ(planner.Configure(SearchRequest{{3, 0}, {0, 0}}.ParamsFor(other)), 1);
  EXPECT_EQ(planner.Configure(SearchRequest{{3, 0}, {3, 0}}.ParamsFor(other)), 0);
  planner.Reset();
  planner.Search();
  EXPECT_EQ(planner.PathCost(), 6.0f);
  EXPECT_EQ(planner.PathLength(), 4);
}

// A pool or open list chosen smaller than the search needs ends the search
// without a path instead of running past it.
TEST(AStarPlanner, UndersizedPoolOrOpenListEndsWithoutPath) {
  const Grid grid = Grid::FromRows({"11111", "11111", "11111", "11111", "11111"});
  for (bool smallPool : {true, false}) {
    SCOPED_TRACE(smallPool);
    PlannerParams params = SearchRequest{{0, 0}, {4, 4}}.ParamsFor(grid);
    (smallPool ? params.nodePoolSize : params.openCapacity) = 2;
    AStarPlanner planner;
    ASSERT_EQ(planner.Configure(params), 1);
    planner.Reset();
    EXPECT_EQ(planner.Search(), 1);
    EXPECT_EQ(planner.Result(), nullptr);
    planner.Clear();
    planner.Reset();
    EXPECT_EQ(planner.OpenCount(), 1u);
  }
}

TEST(AStarPlanner, UnconfiguredPlannerFindsNothing) {
  AStarPlanner planner;
  planner.Reset();
  EXPECT_EQ(planner.OpenCount(), 0u);
  EXPECT_EQ(planner.Search(), 1);
  EXPECT_EQ(planner.Result(), nullptr);
  EXPECT_EQ(planner.PathLength(), 0);
}

}  // namespace
