// Mesh drawing against a bare glDrawArrays of the same triangles, in one run
// under a real GL context (run under scripts/with-display). Each iteration
// draws both and waits for GL to finish; the "ratio" counter is the engine's
// time over the bare draw's time.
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

constexpr int kColumns = 40;
constexpr int kRows = 25;

// A grid of kColumns x kRows quads (two triangles each) in the z = 0 plane,
// one frame per x shift.
void AddGridFrame(MeshObject& mesh, float shift) {
  MeshFrame& frame = AddSourceFrame(mesh);
  AddGroupMarker(frame, kGroupList);
  auto corner = [&](int c, int r) {
    const float x = -2.0f + 4.0f * c / kColumns + shift;
    const float y = -1.5f + 3.0f * r / kRows;
    AddSourceVertex(frame, x, y, 0, static_cast<float>(c) / kColumns, static_cast<float>(r) / kRows,
                    0x3080F0);
  };
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      corner(c, r), corner(c + 1, r + 1), corner(c + 1, r);
      corner(c, r), corner(c, r + 1), corner(c + 1, r + 1);
    }
  }
}

void OpenOnce() {
  if (gScreen.Constructed()) return;
  gScreen.Construct();
  gScreen->OpenScreen(0, 320, 240, 24, 60);
  gScreen->SetAlphaMode(0);
  gEngine3D.Construct(gScreen.Get());
  ObjectSlot& slot = gEngine3D->slots[0];
  MeshObjectX& mesh = slot.meshes.Append();
  AddGridFrame(mesh, 0);
  AddGridFrame(mesh, 0.5f);
  FinishSourceMesh(mesh, true);
  mesh.Build();
  mesh.ComputeBounds();
  slot.loaded = 1;
}

using Clock = std::chrono::steady_clock;

// interpolate: the engine blends two frames and streams them; otherwise it
// draws frame 0 from its static buffer.
void DrawAgainstBare(benchmark::State& state, bool interpolate) {
  OpenOnce();
  Begin3D(1, 100, 60);
  SetCamera3D(0, 0, 5, 0, 0, 0);
  const MeshFrame& frame = gEngine3D->slots[0].meshes[0].frames[0];
  std::vector<float> positions;
  for (const MeshVertex& v : frame.drawVertices) positions.insert(positions.end(), {v.x, v.y, v.z});
  const GLsizei count = frame.drawVertices.Count();

  double engineSeconds = 0;
  double bareSeconds = 0;
  float time = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (interpolate)
      DrawObject3D(0, 0, 1, time, 1);
    else
      DrawObjectFrame3D(0, 0);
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
  state.counters["ratio"] = bareSeconds > 0 ? engineSeconds / bareSeconds : 0;
  Leave3D();
}

void BM_StaticFrameAgainstBareDrawArrays(benchmark::State& state) { DrawAgainstBare(state, false); }
void BM_BlendedFramesAgainstBareDrawArrays(benchmark::State& state) {
  DrawAgainstBare(state, true);
}

}  // namespace

BENCHMARK(BM_StaticFrameAgainstBareDrawArrays);
BENCHMARK(BM_BlendedFramesAgainstBareDrawArrays);
