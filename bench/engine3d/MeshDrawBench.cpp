// Mesh drawing through the draw command against a bare glDrawArrays of the
// same triangles, in one run under a real GL context (run under
// scripts/with-display). Each iteration draws both and waits for GL to
// finish; the "rate" counter is the engine's draws per second as a fraction
// of the bare draw's (1 = as fast as the bare draw).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine3d/Commands3D.h"
#include "engine3d/MeshAuthoring.h"
#include "engine3d/MeshObjectX.h"
#include "engine3d/Rainbows3D.h"
#include "runtime/screen2d/OpenGLRainbows.h"

namespace {

// A grid of quads (two triangles each) over a 4 x 3 rectangle in the z = 0
// plane; each grid goes into its own slot.
struct Grid {
  int32_t slot;
  int columns;
  int rows;
};
constexpr Grid kSmallGrid = {0, 40, 25};    // 2,000 triangles
constexpr Grid kLargeGrid = {1, 100, 50};   // 10,000 triangles

// One frame of the grid shifted by `shift` in x.
void AddGridFrame(MeshObject& mesh, const Grid& grid, float shift) {
  MeshFrame& frame = AddSourceFrame(mesh);
  AddGroupMarker(frame, kGroupList);
  auto corner = [&](int c, int r) {
    const float u = static_cast<float>(c) / grid.columns;
    const float v = static_cast<float>(r) / grid.rows;
    AddSourceVertex(frame, -2.0f + 4.0f * u + shift, -1.5f + 3.0f * v, 0, u, v, 0x3080F0);
  };
  for (int r = 0; r < grid.rows; ++r) {
    for (int c = 0; c < grid.columns; ++c) {
      corner(c, r), corner(c + 1, r + 1), corner(c + 1, r);
      corner(c, r), corner(c, r + 1), corner(c + 1, r + 1);
    }
  }
}

void LoadGrid(const Grid& grid) {
  ObjectSlot& slot = gEngine3D->slots[grid.slot];
  MeshObjectX& mesh = slot.meshes.Append();
  AddGridFrame(mesh, grid, 0);
  AddGridFrame(mesh, grid, 0.5f);
  FinishSourceMesh(mesh, true);
  mesh.Build();
  mesh.ComputeBounds();
  slot.loaded = 1;
}

void OpenOnce() {
  if (gScreen.Constructed()) return;
  gScreen.Construct();
  gScreen->OpenScreen(0, 320, 240, 24, 60);
  gScreen->SetAlphaMode(0);
  gEngine3D.Construct(gScreen.Get());
  LoadGrid(kSmallGrid);
  LoadGrid(kLargeGrid);
}

using Clock = std::chrono::steady_clock;

// interpolate: the engine blends two frames and streams them; otherwise it
// draws frame 0 from its static buffer.
void DrawAgainstBare(benchmark::State& state, const Grid& grid, bool interpolate) {
  OpenOnce();
  Begin3D(1, 100, 60);
  SetCamera3D(0, 0, 5, 0, 0, 0);
  const MeshFrame& frame = gEngine3D->slots[grid.slot].meshes[0].frames[0];
  std::vector<float> positions;
  for (const MeshVertex& v : frame.drawVertices) positions.insert(positions.end(), {v.x, v.y, v.z});
  const GLsizei count = frame.drawVertices.Count();

  double engineSeconds = 0;
  double bareSeconds = 0;
  float time = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    DrawObject3D(grid.slot, 0, interpolate ? 1 : 0, interpolate ? time : 0, interpolate ? 1 : 0);
    glFinish();
    const auto t1 = Clock::now();
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions.data());
    glDrawArrays(GL_TRIANGLES, 0, count);
    glDisableClientState(GL_VERTEX_ARRAY);
    glFinish();
    const auto t2 = Clock::now();
    engineSeconds += std::chrono::duration<double>(t1 - t0).count();
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    time = time > 0.9f ? 0.0f : time + 0.1f;
  }
  state.counters["triangles"] = count / 3;
  state.counters["rate"] = engineSeconds > 0 ? bareSeconds / engineSeconds : 0;
  Leave3D();
}

void BM_StaticFrameAgainstBareDrawArrays(benchmark::State& state) {
  DrawAgainstBare(state, kSmallGrid, false);
}
void BM_BlendedFramesAgainstBareDrawArrays(benchmark::State& state) {
  DrawAgainstBare(state, kSmallGrid, true);
}
void BM_LargeStaticFrameAgainstBareDrawArrays(benchmark::State& state) {
  DrawAgainstBare(state, kLargeGrid, false);
}
void BM_LargeBlendedFramesAgainstBareDrawArrays(benchmark::State& state) {
  DrawAgainstBare(state, kLargeGrid, true);
}

}  // namespace

BENCHMARK(BM_StaticFrameAgainstBareDrawArrays);
BENCHMARK(BM_BlendedFramesAgainstBareDrawArrays);
BENCHMARK(BM_LargeStaticFrameAgainstBareDrawArrays);
BENCHMARK(BM_LargeBlendedFramesAgainstBareDrawArrays);
