// Loading and building large strip objects, against the least work the same
// result needs: a bare pass that reads the file and writes one triangle-list
// vertex per drawn corner into storage reserved up front. The engine's times
// should grow about linearly with the corner count (see the BigO lines), and
// the "rate" counters compare each engine run with the bare pass of the same
// size (1 = as fast as the bare pass). Needs no display.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine3d/MeshAuthoring.h"
#include "engine3d/MeshObjectX.h"
#include "engine3d/ObjectBuilder.h"
#include "engine3d/ObjectFileBytes.h"
#include "engine3d/Rainbows3D.h"
#include "runtime/core/ErrorLog.h"

namespace {

// Corner k of a strip zig-zagging along z: two rows, seven columns of x.
struct StripCorner {
  float x, y, z;
};
StripCorner CornerOf(int k) { return {float(k % 7), float(k % 2), float(k / 2)}; }

std::string StripFilePath(int corners) {
  return TemporaryDirectory() + "/bench_strip_" + std::to_string(corners) + ".xmo";
}

// The native file of an N-corner strip, written once per size.
const std::string& StripFile(int corners) {
  static std::vector<std::pair<int, std::string>> written;
  for (const auto& [count, path] : written)
    if (count == corners) return path;
  MeshObject mesh;
  MeshFrame& frame = AddSourceFrame(mesh);
  AddGroupMarker(frame, kGroupStrip);
  for (int k = 0; k < corners; ++k) {
    const StripCorner c = CornerOf(k);
    AddSourceVertex(frame, c.x, c.y, c.z, float(k % 2), float(k / 2), 0xFFFFFF);
  }
  FinishSourceMesh(mesh, true);
  written.push_back({corners, StripFilePath(corners)});
  if (!mesh.SaveFile(written.back().second.c_str())) std::fprintf(stderr, "cannot write the strip file\n");
  return written.back().second;
}

Rainbows3D& Engine() {
  static Rainbows3D engine(nullptr);
  return engine;
}

void SetCounters(benchmark::State& state) {
  state.SetComplexityN(state.range(0));
  state.counters["corners"] = static_cast<double>(state.range(0));
  state.counters["ns_per_corner"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// LoadObject3D's work: read, decode, build the draw data and bound it.
void BM_LoadStripObject(benchmark::State& state) {
  const std::string& path = StripFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const bool loaded = Engine().LoadObjectFile(0, path.c_str());
    benchmark::DoNotOptimize(loaded);
  }
  SetCounters(state);
}

// BeginObject3D, one AddObjectVertex3D per corner, EndObject3D: quantising,
// smooth normals, draw data and bounds.
void BM_BuildStripObjectAtRunTime(benchmark::State& state) {
  const int corners = static_cast<int>(state.range(0));
  for (auto _ : state) {
    gObjectBuilder.BeginObject(Engine(), 1, kBuildStrip);
    for (int k = 0; k < corners; ++k) {
      const StripCorner c = CornerOf(k);
      gObjectBuilder.AddObjectVertex(Engine(), c.x, c.y, c.z, float(k % 2), float(k / 2), 0xFFFFFF);
    }
    gObjectBuilder.EndObject(Engine());
    benchmark::DoNotOptimize(Engine().slots[1].meshes[0].frames[0].drawVertices.Items());
  }
  SetCounters(state);
}

// The peer: the file's bytes read and every strip triangle written as three
// draw vertices, with no normals, quantising or bounds. Its storage is new
// on every run, as the engine's is: on a machine where fresh pages are
// dear, touching them is most of the time of both.
void BM_BareStripDecode(benchmark::State& state) {
  const int corners = static_cast<int>(state.range(0));
  const std::string& path = StripFile(corners);
  for (auto _ : state) {
    std::vector<uint8_t> bytes;
    ReadWholeFile(path.c_str(), bytes);
    std::vector<MeshVertex> drawn;
    drawn.reserve(static_cast<size_t>(3 * (corners - 2)));
    const size_t firstCorner = bytes.size() - static_cast<size_t>(corners) * 5;
    for (int k = 2; k < corners; ++k) {
      for (int back = 2; back >= 0; --back) {
        const uint8_t* c = &bytes[firstCorner + static_cast<size_t>(k - back) * 5];
        MeshVertex v{};
        v.x = c[0], v.y = c[1], v.z = c[2];
        drawn.push_back(v);
      }
    }
    benchmark::DoNotOptimize(drawn.data());
  }
  SetCounters(state);
}

// Shadow-volume edge adjacency of a loaded strip, built on its first
// shadowed draw: should grow about as n log n with the corner count.
void BM_ShadowAdjacencyOfStrip(benchmark::State& state) {
  const int corners = static_cast<int>(state.range(0));
  if (!Engine().LoadObjectFile(3, StripFile(corners).c_str())) return state.SkipWithError("the strip did not load");
  MeshObjectX& mesh = Engine().slots[3].meshes[0];
  for (auto _ : state) {
    mesh.shadowEdges.Clear();
    mesh.BuildAdjacency();
    benchmark::DoNotOptimize(mesh.shadowEdges.Items());
  }
  SetCounters(state);
}

// The costliest text file of 81 KB that still loads: one fan of 10,000
// corners in as many frames as the size bound admits, padded with blanks
// to 81 KB. Run alone to see its peak memory
// (--benchmark_filter=HostileText).
void BM_LoadHostileTextAtTheBound(benchmark::State& state) {
  constexpr size_t kFileBytes = 81 * 1024;
  constexpr int kCorners = 10000;
  // Three draw vertices per fan triangle, at most four per file byte.
  constexpr int kFrames = static_cast<int>(4 * kFileBytes / (3 * (kCorners - 2)));
  std::string text = "XMOA 1 0 1 0 0 0 " + std::to_string(kCorners);
  for (int i = 0; i < kCorners; ++i) text += i % 2 == 0 ? " 0 0" : " 1 0";
  text += " " + std::to_string(kFrames);
  for (int f = 0; f < kFrames; ++f) text += " 2 0 0 0 1 1 " + std::to_string(f % 10);
  text.resize(kFileBytes, ' ');
  const std::string path = TemporaryDirectory() + "/bench_hostile.xmoa";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return state.SkipWithError("cannot write the hostile file");
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  for (auto _ : state) {
    const bool loaded = Engine().LoadObjectFile(2, path.c_str());
    if (!loaded) state.SkipWithError("the hostile file did not load");
  }
  const MeshFrame& frame = Engine().slots[2].meshes[0].frames[0];
  state.counters["frames"] = Engine().slots[2].meshes[0].frames.Count();
  state.counters["draw_vertices"] = static_cast<double>(frame.drawVertices.Count()) * kFrames;
}

void StripSizes(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->Arg(40000)->Arg(80000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_LoadStripObject)->Apply(StripSizes);
BENCHMARK(BM_BuildStripObjectAtRunTime)->Apply(StripSizes);
BENCHMARK(BM_BareStripDecode)->Apply(StripSizes);
BENCHMARK(BM_ShadowAdjacencyOfStrip)->Apply(StripSizes);
BENCHMARK(BM_LoadHostileTextAtTheBound)->Unit(benchmark::kMillisecond);
