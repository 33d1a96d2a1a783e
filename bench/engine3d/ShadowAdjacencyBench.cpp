// Building the shadow edge adjacency of a square grid mesh (two triangles a
// square, every inner edge shared), against the least work the same pairing
// needs when each corner is already known: one sort of the edges' corner
// pairs. Both should grow as n log n in the triangle count (see the BigO
// lines); "rate" compares the build with the bare sort of the same size.
// Needs no display.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine3d/MeshObjectX.h"
#include "tests/engine3d/GridMesh.h"

namespace {

void BM_BuildAdjacency(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  MeshObjectX mesh = GridMesh(side, side);
  for (auto _ : state) {
    mesh.shadowEdges.Free();
    mesh.BuildAdjacency();
    benchmark::DoNotOptimize(mesh.shadowEdges.Items());
  }
  state.SetComplexityN(2 * side * side);
  state.counters["rate"] = benchmark::Counter(2.0 * side * side, benchmark::Counter::kIsIterationInvariantRate);
}

// The same grid's edges as (smaller corner, larger corner, edge) keys, sorted.
void BM_SortEdgeKeys(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  std::vector<int64_t> edges;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const int64_t a = y * (side + 1) + x, b = a + 1, c = b + side + 1, d = a + side + 1;
      for (const int64_t corner : {a, b, c, a, c, d}) edges.push_back(corner);
    }
  std::vector<std::pair<int64_t, int32_t>> keys(edges.size());
  for (auto _ : state) {
    for (size_t i = 0; i < edges.size(); ++i) {
      const int64_t p = edges[i], q = edges[i - i % 3 + (i + 1) % 3];
      keys[i] = {std::min(p, q) << 32 | std::max(p, q), static_cast<int32_t>(i)};
    }
    std::sort(keys.begin(), keys.end());
    benchmark::DoNotOptimize(keys.data());
  }
  state.SetComplexityN(2 * side * side);
  state.counters["rate"] = benchmark::Counter(2.0 * side * side, benchmark::Counter::kIsIterationInvariantRate);
}

// Corner coordinates are bytes: 255 squares a side at most.
BENCHMARK(BM_BuildAdjacency)->RangeMultiplier(2)->Range(16, 255)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_SortEdgeKeys)->RangeMultiplier(2)->Range(16, 255)->Complexity(benchmark::oNLogN);

}  // namespace
