// One handheld frame through the software GL (the CPU's pixels taken in,
// a few hundred textured triangles, the picture put back into the back
// buffer) against the same triangles drawn straight through OSMesa in the
// same context and finished. The "sync_share" counter is the software GL's
// extra time as a fraction of OSMesa's own (0.2 = a fifth more).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "compat/softgl/MesaBackend.h"
#include "compat/softgl/SoftGl.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;

// A 15 x 10 grid of quads, two triangles each, filling the screen under a
// perspective projection: 300 triangles. Each vertex: x, y, z, s, t, r, g, b.
struct Vertex {
  float x, y, z, s, t, red, green, blue;
};

std::vector<Vertex> Grid(int columns, int rows) {
  std::vector<Vertex> vertices;
  auto corner = [&](int c, int r) {
    const float u = static_cast<float>(c) / columns;
    const float v = static_cast<float>(r) / rows;
    vertices.push_back({-1.1f + 2.2f * u, -1.5f + 3.0f * v, -3.0f - v, u * 2, v * 2, 1, u, v});
  };
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      corner(c, r), corner(c + 1, r), corner(c + 1, r + 1);
      corner(c, r), corner(c + 1, r + 1), corner(c, r + 1);
    }
  }
  return vertices;
}

using Clock = std::chrono::steady_clock;

void BM_SoftGlFrameAgainstOsMesa(benchmark::State& state) {
  std::vector<std::uint16_t> backBuffer(kWidth * kHeight, 0x7BEF);
  softgl::Context* context = softgl::CreateContext(kWidth, kHeight, 16, backBuffer.data());
  softgl::MakeCurrent(context, 0);

  std::vector<std::uint16_t> image(softgl::kTextureSide * softgl::kTextureSide);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint16_t>(i * 40503u);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  softgl::WriteTextureImage(image.data());

  glViewport(0, 0, kWidth, kHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-0.75, 0.75, -1, 1, 1, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  const std::vector<Vertex> grid = Grid(15, 10);
  const GLsizei count = static_cast<GLsizei>(grid.size());
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &grid[0].x);
  glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &grid[0].s);
  glColorPointer(3, GL_FLOAT, sizeof(Vertex), &grid[0].red);

  const softgl::mesa::Entries& mesa = softgl::mesa::Gl();
  double softGlSeconds = 0;
  double osMesaSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    softgl::PrepareCpuDrawing();  // the 2D renderer drew this frame
    glClear(GL_DEPTH_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, count);
    glFlush();
    const auto t1 = Clock::now();
    mesa.Clear(GL_DEPTH_BUFFER_BIT);
    mesa.DrawArrays(GL_TRIANGLES, 0, count);
    softgl::mesa::FinishDrawing();
    const auto t2 = Clock::now();
    softGlSeconds += std::chrono::duration<double>(t1 - t0).count();
    osMesaSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["triangles"] = count / 3;
  state.counters["sync_share"] = osMesaSeconds > 0 ? (softGlSeconds - osMesaSeconds) / osMesaSeconds : 0;
  softgl::DeleteContext(context);
}

}  // namespace

BENCHMARK(BM_SoftGlFrameAgainstOsMesa)->Unit(benchmark::kMicrosecond);
