// One full path request of the planner (configure with cost normalisation,
// reset, search, read the path, clear) beside Boost Graph's astar_search on
// the same grid, interleaved in one loop. The Boost graph is built once from
// the planner's normalised costs (an edge into a cell costs that cell), and
// its heuristic is the planner's weighting rescaled, so both searches are
// optimal and must agree on the path cost, which each run checks. The
// reported time is the planner's; the counter boost/planner is the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include <boost/graph/astar_search.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>

#include "pathfind/AStarPlanner.h"

namespace {

struct EdgeCost {
  float cost;
};
using Graph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, EdgeCost>;
using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

struct Grid {
  int32_t size;
  std::vector<double> values;  // the script's cost map: 0 blocks
  std::vector<float> costs;    // normalised as the planner does: -1 blocked
  Graph graph;
};

Grid MakeGrid(int32_t size, int blockedPercent) {
  Grid grid{size, {}, {}, {}};
  const size_t count = static_cast<size_t>(size) * size;
  std::mt19937 random(static_cast<uint32_t>(size * 131 + blockedPercent));
  for (size_t i = 0; i < count; ++i) {
    const bool blocked = static_cast<int>(random() % 100) < blockedPercent;
    grid.values.push_back(blocked ? 0.0 : static_cast<double>(random() % 8 + 1));
  }
  // Keep the corners and their neighbours open so a path exists.
  for (size_t i : {size_t{0}, size_t{1}, static_cast<size_t>(size), count - 1, count - 2, count - 1 - size})
    grid.values[i] = 1.0;

  const float largest = static_cast<float>(*std::max_element(grid.values.begin(), grid.values.end()));
  for (double v : grid.values) grid.costs.push_back(v > 0 ? static_cast<float>(v) / largest + 1.0f : -1.0f);

  std::vector<std::pair<Vertex, Vertex>> edges;
  std::vector<EdgeCost> edgeCosts;
  const int32_t dx[] = {0, 1, -1, 0}, dy[] = {-1, 0, 0, 1};
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x)
      for (int d = 0; d < 4; ++d) {
        const int32_t nx = x + dx[d], ny = y + dy[d];
        if (nx < 0 || ny < 0 || nx >= size || ny >= size) continue;
        const size_t to = static_cast<size_t>(ny) * size + nx;
        if (grid.costs[to] < 0) continue;
        edges.emplace_back(static_cast<size_t>(y) * size + x, to);
        edgeCosts.push_back(EdgeCost{grid.costs[to]});
      }
  grid.graph = Graph(boost::edges_are_sorted, edges.begin(), edges.end(), edgeCosts.begin(), count);
  return grid;
}

const Grid& CachedGrid(int32_t size, int blockedPercent) {
  static std::vector<std::pair<std::pair<int32_t, int>, Grid>> grids;
  for (auto& [key, grid] : grids)
    if (key == std::make_pair(size, blockedPercent)) return grid;
  grids.emplace_back(std::make_pair(size, blockedPercent), MakeGrid(size, blockedPercent));
  return grids.back().second;
}

float PlannerRequest(const Grid& grid, float weight) {
  PlannerParams params{};
  params.goalX = params.goalY = grid.size - 1;
  params.diagonalCost = 1;
  params.hashBits = 8;
  params.weight = weight;
  params.width = params.height = grid.size;
  params.map = grid.values.data();
  AStarPlanner planner;
  planner.Configure(params);
  planner.Reset();
  planner.Search();
  const float cost = planner.PathCost();
  benchmark::DoNotOptimize(planner.PathLength());
  planner.Clear();
  return cost;
}

// The planner orders by g + w (d - g), which ranks nodes as g + w / (1 - w) d.
class GridHeuristic : public boost::astar_heuristic<Graph, float> {
 public:
  GridHeuristic(int32_t size, float scale) : size_(size), scale_(scale) {}
  float operator()(Vertex v) const {
    const int32_t x = static_cast<int32_t>(v % size_), y = static_cast<int32_t>(v / size_);
    return scale_ * static_cast<float>((size_ - 1 - x) + (size_ - 1 - y));
  }

 private:
  int32_t size_;
  float scale_;
};

struct GoalReached {};
struct GoalVisitor : boost::default_astar_visitor {
  Vertex goal;
  template <typename G>
  void examine_vertex(Vertex u, const G&) const {
    if (u == goal) throw GoalReached{};
  }
};

float BoostRequest(const Grid& grid, float weight) {
  const Graph& g = grid.graph;
  const size_t count = boost::num_vertices(g);
  std::vector<Vertex> predecessor(count);
  std::vector<float> distance(count), rank(count);
  std::vector<boost::default_color_type> color(count);
  const auto index = boost::get(boost::vertex_index, g);
  GoalVisitor visitor;
  visitor.goal = count - 1;
  try {
    boost::astar_search(g, Vertex{0}, GridHeuristic(grid.size, weight / (1.0f - weight)),
                        boost::visitor(visitor)
                            .predecessor_map(boost::make_iterator_property_map(predecessor.begin(), index))
                            .distance_map(boost::make_iterator_property_map(distance.begin(), index))
                            .rank_map(boost::make_iterator_property_map(rank.begin(), index))
                            .color_map(boost::make_iterator_property_map(color.begin(), index))
                            .weight_map(boost::get(&EdgeCost::cost, g)));
  } catch (const GoalReached&) {
    return distance[count - 1];
  }
  return -1.0f;
}

void PlannerVsBoost(benchmark::State& state) {
  const Grid& grid = CachedGrid(static_cast<int32_t>(state.range(0)), static_cast<int>(state.range(1)));
  const float weight = static_cast<float>(state.range(2)) / 100.0f;
  using Clock = std::chrono::steady_clock;
  double plannerSeconds = 0, boostSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const float plannerCost = PlannerRequest(grid, weight);
    const auto t1 = Clock::now();
    const float boostCost = BoostRequest(grid, weight);
    const auto t2 = Clock::now();
    const double planner = std::chrono::duration<double>(t1 - t0).count();
    plannerSeconds += planner;
    boostSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(planner);
    if (plannerCost < 0 || std::fabs(plannerCost - boostCost) > 1e-5f * boostCost) {
      state.SkipWithError("path costs differ");
      break;
    }
  }
  state.counters["boost/planner"] = boostSeconds / plannerSeconds;
}

// size, blocked percent, weight in hundredths (0: cheapest-first, 50: A*).
BENCHMARK(PlannerVsBoost)
    ->ArgNames({"size", "blocked%", "weight%"})
    ->ArgsProduct({{64, 128, 256, 512, 1024}, {0, 20}, {50, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
