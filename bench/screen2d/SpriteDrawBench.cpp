// 10,000 sprites a frame through OpenGLRainbows::DrawSpriteAt (what the
// sprite command calls) beside a bare GL 1.1 loop drawing textured quads of
// the same sizes at the same places, with the same texture, blending and 2D
// state, in one run under a real GL context (run under scripts/with-display).
// Each iteration draws one frame of each, waiting for GL to finish; the
// "rate_ratio" counter is the sprite path's frame rate over the bare loop's
// (bare time / sprite time); "same_pixels" is 1 when both draw the same frame.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/ErrorLog.h"
#include "runtime/screen2d/BmpWriter.h"
#include "runtime/screen2d/OpenGLRainbows.h"

namespace {

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr int kSpritesPerFrame = 10000;
constexpr int32_t kSlot = 7;

// The window and GL context live for the whole run; SDL 1.2 has no hidden
// windows, so the display is Xvfb's (scripts/with-display).
void OpenOnce() {
  if (gScreen.Constructed()) return;
  gScreen.Construct();
  gScreen->OpenScreen(0, kScreenWidth, kScreenHeight, 24, 60);
}

// A filled disc on the key colour, so the corners are transparent and the
// alpha test and blending have real work.
bool LoadDiscSprite(int32_t width, int32_t height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const float dx = (x + 0.5f) / width - 0.5f, dy = (y + 0.5f) / height - 0.5f;
      const PackedColour colour =
          dx * dx + dy * dy < 0.25f ? PackColour(40 + 6 * x, 200, 30 + 5 * y) : kKeyColour;
      uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = BlueOf(colour), p[1] = GreenOf(colour), p[2] = RedOf(colour);
    }
  }
  const std::string path = TemporaryDirectory() + "/bench_sprite.bmp";
  const bool loaded = WriteBmp24(path.c_str(), pixels.data(), width, height, width, true) &&
                      gScreen->LoadSpriteSlot(kSlot, path.c_str(), kKeyColour, false) == 1;
  std::remove(path.c_str());
  return loaded;
}

struct Place {
  float x, y;
};

// Whole-pixel places spread over the screen (a fixed LCG, same every run),
// so the sprite path's rounding up leaves them where the bare loop draws.
std::vector<Place> SpritePlaces(int32_t width, int32_t height) {
  std::vector<Place> places(kSpritesPerFrame);
  uint32_t seed = 12345;
  auto next = [&](int32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>((seed >> 8) % static_cast<uint32_t>(range));
  };
  for (Place& place : places) {
    place.x = next(kScreenWidth - width);
    place.y = next(kScreenHeight - height);
  }
  return places;
}

// What a plain GL 1.1 program would do: bind once, one GL_QUADS list.
void DrawBareQuads(const std::vector<Place>& places, GLuint texture, float width, float height,
                   float s, float t) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glBegin(GL_QUADS);
  for (const Place& place : places) {
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(place.x, -place.y - height);
    glTexCoord2f(s, 0.0f);
    glVertex2f(place.x + width, -place.y - height);
    glTexCoord2f(s, t);
    glVertex2f(place.x + width, -place.y);
    glTexCoord2f(0.0f, t);
    glVertex2f(place.x, -place.y);
  }
  glEnd();
}

using Clock = std::chrono::steady_clock;

std::vector<uint8_t> ClearedFrameAfter(const std::function<void()>& draw) {
  std::vector<uint8_t> pixels(static_cast<size_t>(kScreenWidth) * kScreenHeight * 4);
  glClear(GL_COLOR_BUFFER_BIT);
  draw();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, kScreenWidth, kScreenHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// The two loops must do the same work: drawn from a cleared screen, their
// frames are the same to the byte.
bool SameFrame(const std::function<void()>& sprites, const std::function<void()>& bare) {
  return ClearedFrameAfter(sprites) == ClearedFrameAfter(bare);
}

// range(0) x range(1): the picture's size in pixels.
void BM_DrawSpriteAtAgainstBareQuads(benchmark::State& state) {
  OpenOnce();
  const int32_t width = static_cast<int32_t>(state.range(0));
  const int32_t height = static_cast<int32_t>(state.range(1));
  if (!gScreen->ScreenOpen() || !LoadDiscSprite(width, height)) {
    state.SkipWithError("no GL window or the sprite did not load");
    return;
  }
  const std::vector<Place> places = SpritePlaces(width, height);
  const float s = static_cast<float>(width) / gScreen->TextureWidth(kSlot);
  const float t = static_cast<float>(height) / gScreen->TextureHeight(kSlot);
  // The frame's 2D state with source-alpha blending, shared by both.
  gScreen->SetViewport(0, 0, 0, 0);
  gScreen->SetAlphaMode(-1.0f);

  const GLuint texture = gScreen->TextureName(kSlot);
  auto drawSprites = [&] {
    for (const Place& place : places) gScreen->DrawSpriteAt(kSlot, place.x, place.y);
  };
  auto drawBare = [&] {
    DrawBareQuads(places, texture, static_cast<float>(width), static_cast<float>(height), s, t);
  };
  // Each frame is timed from an idle GL to its glFinish; the two take turns
  // going first so that neither inherits the other's leftovers.
  auto timeFrame = [](auto&& draw) {
    glFinish();
    const auto start = Clock::now();
    draw();
    glFinish();
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  double spriteSeconds = 0;
  double bareSeconds = 0;
  bool spritesFirst = true;
  for (auto _ : state) {
    if (spritesFirst) {
      spriteSeconds += timeFrame(drawSprites);
      bareSeconds += timeFrame(drawBare);
    } else {
      bareSeconds += timeFrame(drawBare);
      spriteSeconds += timeFrame(drawSprites);
    }
    spritesFirst = !spritesFirst;
  }
  state.counters["same_pixels"] = SameFrame(drawSprites, drawBare) ? 1 : 0;
  gScreen->SetAlphaMode(0);
  gScreen->FreeSprite(kSlot);
  state.counters["sprites"] = kSpritesPerFrame;
  state.counters["rate_ratio"] = spriteSeconds > 0 ? bareSeconds / spriteSeconds : 0;
}

}  // namespace

BENCHMARK(BM_DrawSpriteAtAgainstBareQuads)
    ->Args({8, 8})
    ->Args({24, 20})
    ->Args({64, 48})
    ->Unit(benchmark::kMillisecond);
