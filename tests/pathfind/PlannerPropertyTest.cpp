// Fixed random maps: the planner must find exactly what the step-by-step
// search finds (path, cost, open and closed counts), every path must be a
// chain of single steps over passable cells whose costs add up to the path
// cost, and where the weighting keeps the search optimal the cost must be the
// cheapest one a plain Dijkstra finds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>

#include "SearchOracles.h"

namespace {

struct MapCase {
  int32_t width;
  int32_t height;
  double blockedShare;
  uint32_t dearest;  // 1: every passable cell costs the same, so f ties abound
  uint32_t seed;
};

void PrintTo(const MapCase& map, std::ostream* out) {
  *out << map.width << "x" << map.height << ", " << map.blockedShare * 100 << "% blocked, costs 1.." << map.dearest;
}

struct Mode {
  const char* name;
  bool diagonalMoves;
  bool diagonalCost;
  float optimalUpTo;  // weights up to this keep the heuristic consistent
};

const Mode kModes[] = {
    {"four neighbours", false, true, 0.5f},
    {"eight neighbours", true, true, 0.25f},
    {"eight neighbours, flat diagonals", true, false, 0.0f},
};
const float kWeights[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};

Cell RandomCell(std::mt19937& random, const MapCase& map) {
  return Cell{static_cast<int32_t>(random() % map.width), static_cast<int32_t>(random() % map.height)};
}

void ExpectWellFormedPath(const Grid& grid, const SearchRequest& request, const SearchOutcome& outcome,
                          bool optimal) {
  ASSERT_FALSE(outcome.path.empty());
  EXPECT_EQ(outcome.path.front(), request.start);
  EXPECT_EQ(outcome.path.back(), request.goal);
  const std::vector<float> costs = grid.NormalisedCosts();
  float sum = 0.0f;
  for (size_t i = 1; i < outcome.path.size(); ++i) {
    const Cell a = outcome.path[i - 1], b = outcome.path[i];
    const int32_t dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    ASSERT_TRUE(dx <= 1 && dy <= 1 && dx + dy > 0) << "step " << i;
    const bool diagonal = dx + dy == 2;
    ASSERT_TRUE(request.diagonalMoves || !diagonal) << "step " << i;
    const float k = costs[static_cast<size_t>(b.y) * grid.width + b.x];
    ASSERT_GT(k, 1.0f) << "blocked cell at step " << i;
    const float factor = request.diagonalCost ? DiagonalFactor() : 1.0f;
    sum = diagonal ? sum + k * factor : sum + k;
  }
  // A node improved after its successors were costed leaves them dearer than
  // their chain; with a consistent weighting that cannot happen.
  if (optimal)
    EXPECT_EQ(sum, outcome.cost);
  else
    EXPECT_LE(sum, outcome.cost);
}

class RandomMaps : public testing::TestWithParam<MapCase> {};

TEST_P(RandomMaps, MatchStepByStepSearchAndDijkstra) {
  const MapCase& map = GetParam();
  std::mt19937 random(map.seed * 7919u);
  for (int trial = 0; trial < 3; ++trial) {
    Cell start = RandomCell(random, map), goal = RandomCell(random, map);
    if (start == goal) goal = map.width > 1 ? Cell{(start.x + 1) % map.width, start.y}
                                            : Cell{start.x, (start.y + 1) % map.height};
    const Grid grid = Grid::Random(map.width, map.height, map.seed + trial, map.blockedShare, map.dearest, start, goal);
    for (const Mode& mode : kModes)
      for (float weight : kWeights) {
        SCOPED_TRACE(testing::Message() << "trial " << trial << ", " << mode.name << ", weight " << weight);
        const SearchRequest request{start, goal, weight, mode.diagonalMoves, mode.diagonalCost};
        const SearchOutcome outcome = RunPlanner(grid, request);
        const SearchOutcome literal = LiteralSearch(grid, request);
        EXPECT_EQ(outcome.found, literal.found);
        EXPECT_EQ(outcome.path, literal.path);
        EXPECT_EQ(outcome.cost, literal.cost);
        EXPECT_EQ(outcome.openCount, literal.openCount);
        EXPECT_EQ(outcome.closedCount, literal.closedCount);

        const double cheapest = DijkstraCost(grid, request);
        EXPECT_EQ(outcome.found, cheapest >= 0.0);
        if (!outcome.found) continue;
        const bool optimal = weight <= mode.optimalUpTo;
        ExpectWellFormedPath(grid, request, outcome, optimal);
        if (optimal)
          EXPECT_NEAR(outcome.cost, cheapest, 1e-5 * cheapest);
        else
          EXPECT_GE(outcome.cost, cheapest * (1 - 1e-5));
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, RandomMaps,
                         testing::Values(MapCase{12, 12, 0.0, 9, 1}, MapCase{12, 12, 0.2, 9, 2},
                                         MapCase{16, 16, 0.1, 1, 3}, MapCase{23, 17, 0.2, 9, 4},
                                         MapCase{23, 17, 0.35, 9, 5}, MapCase{40, 31, 0.0, 9, 6},
                                         MapCase{40, 31, 0.2, 1, 7}, MapCase{40, 31, 0.45, 9, 8},
                                         MapCase{1, 30, 0.1, 9, 9}, MapCase{96, 64, 0.25, 9, 10}),
                         [](const testing::TestParamInfo<MapCase>& info) {
                           const MapCase& m = info.param;
                           return std::to_string(m.width) + "x" + std::to_string(m.height) + "_blocked" +
                                  std::to_string(static_cast<int>(m.blockedShare * 100)) + "_costs" +
                                  std::to_string(m.dearest);
                         });

}  // namespace
