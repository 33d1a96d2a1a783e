// One frame's copy of a 240 x 320 RGB565 back buffer into the emulated
// handheld's frame memory, through each path of the display, beside
// SDL_BlitSurface copying the same surface between two software surfaces.
// Compare the rates (pixels per second); run headless.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "compat/wince/DeviceControl.h"
#include "platform/handheld/DeviceLibraries.h"
#include "platform/handheld/HandheldDisplay.h"

namespace {

constexpr int kShort = 240;
constexpr int kLong = 320;
constexpr int64_t kPixels = kShort * kLong;

void Fill(uint16_t* pixels, int64_t count) {
  for (int64_t i = 0; i < count; ++i) pixels[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
}

// The display opened on a 240 x 320 raw frame buffer, so that the copy is
// measured without the device's GAPI bookkeeping.
void OpenDisplay(const char* profile, int16_t width, int16_t height) {
  gDisplay.Close();
  gDisplay = HandheldDisplay();
  ReleaseDeviceLibraries();
  device::Reset();
  device::Configure(profile);
  BindDeviceLibraries();
  gDisplay.Open(nullptr, width, height, width > height ? 1 : 0);
  Fill(gDisplay.backBuffer, static_cast<int64_t>(gDisplay.width) * gDisplay.height);
}

void FlipLoop(benchmark::State& state) {
  for (auto _ : state) {
    BlitBackBufferFast(gDisplay.backBuffer, gDisplay.landscape);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}

void BM_FlipStraight(benchmark::State& state) {
  OpenDisplay("raw on\nframe 16 2 480", kShort, kLong);
  FlipLoop(state);
}
BENCHMARK(BM_FlipStraight);

void BM_FlipTurnedForLandscape(benchmark::State& state) {
  OpenDisplay("raw on\nframe 16 2 480", kLong, kShort);
  FlipLoop(state);
}
BENCHMARK(BM_FlipTurnedForLandscape);

// The general copy on a screen of another size, for scale.
void BM_FlipGeneral(benchmark::State& state) {
  OpenDisplay("raw on\nscreen 240 300\nframe 16 2 480", kShort, 300);
  for (auto _ : state) {
    BlitBackBufferClipped(gDisplay.backBuffer, gDisplay.landscape, gDisplay.width);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kShort * 300);
}
BENCHMARK(BM_FlipGeneral);

void BM_SdlBlitSurface(benchmark::State& state) {
  SDL_Surface* source = SDL_CreateRGBSurface(SDL_SWSURFACE, kShort, kLong, 16, 0xF800, 0x07E0, 0x001F, 0);
  SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, kShort, kLong, 16, 0xF800, 0x07E0, 0x001F, 0);
  Fill(static_cast<uint16_t*>(source->pixels), kPixels);
  for (auto _ : state) {
    SDL_BlitSurface(source, nullptr, target, nullptr);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
  SDL_FreeSurface(source);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_SdlBlitSurface);

}  // namespace
