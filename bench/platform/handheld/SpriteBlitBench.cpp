// One frame of sprites on the handheld's 240 x 320 RGB565 back buffer: 1,000
// key-coloured 24 x 20 sprites through BlitSprite beside SDL_BlitSurface
// with a source colour key (plain, and run-length accelerated), and 200
// sprites stretched to 48 x 40 through StretchBlitSprite beside
// SDL_SoftStretch. Both sides draw the same pixels at the same places into
// the same kind of surface; compare the times per frame. Last, a filled
// rectangle through the pixel blend, the screen's size and one of 2 x 10^9
// square (a hostile script's), beside SDL_FillRect of the whole screen:
// the huge one must cost what the screen-sized one does.
#include <SDL/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/handheld/SoftRenderer2D.h"

namespace {

constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;
constexpr int kSpriteWidth = 24;
constexpr int kSpriteHeight = 20;
constexpr int kSprites = 1000;
constexpr int kStretched = 200;
constexpr uint32_t kRedMask = 0xF800, kGreenMask = 0x07E0, kBlueMask = 0x001F;

// A ball: key colour outside an ellipse, shaded inside, so most rows hold
// both key and opaque pixels, as a game's sprites do.
std::vector<uint16_t> BallPixels(bool keyed) {
  std::vector<uint16_t> pixels(kSpriteWidth * kSpriteHeight);
  for (int y = 0; y < kSpriteHeight; ++y) {
    for (int x = 0; x < kSpriteWidth; ++x) {
      const int dx = 2 * x + 1 - kSpriteWidth, dy = 2 * y + 1 - kSpriteHeight;
      const bool inside = dx * dx * kSpriteHeight * kSpriteHeight + dy * dy * kSpriteWidth * kSpriteWidth <=
                          kSpriteWidth * kSpriteWidth * kSpriteHeight * kSpriteHeight;
      pixels[y * kSpriteWidth + x] =
          inside || !keyed ? static_cast<uint16_t>((x + 4) << 11 | (y * 3) << 5 | 12) : kSpriteKeyColour;
    }
  }
  return pixels;
}

struct Position {
  int x, y;
};

// Fixed pseudo-random places, some hanging over the edges.
std::vector<Position> Positions(int count, int width, int height) {
  std::vector<Position> out;
  uint32_t state = 12345;
  for (int i = 0; i < count; ++i) {
    state = state * 1103515245 + 12345;
    const int x = static_cast<int>((state >> 8) % (kScreenWidth + width)) - width / 2;
    state = state * 1103515245 + 12345;
    const int y = static_cast<int>((state >> 8) % (kScreenHeight + height)) - height / 2;
    out.push_back({x, y});
  }
  return out;
}

// Places wholly on the screen, for the stretcher that does not clip.
std::vector<Position> InsidePositions(int count, int width, int height) {
  std::vector<Position> out = Positions(count, width, height);
  for (Position& p : out) {
    p.x = std::min(std::max(p.x, 0), kScreenWidth - width);
    p.y = std::min(std::max(p.y, 0), kScreenHeight - height);
  }
  return out;
}

struct Screen {
  std::vector<uint16_t> pixels = std::vector<uint16_t>(kScreenWidth * kScreenHeight, 0x4208);
  Screen() {
    gDisplay.backBuffer = pixels.data();
    gDisplay.width = kScreenWidth;
    gDisplay.height = kScreenHeight;
    gDisplay.clipWidth = kScreenWidth;
    gDisplay.clipHeight = kScreenHeight;
    gDisplay.originX = gDisplay.originY = 0;
    gDisplay.SetAlphaMode(0);
  }
  ~Screen() { gDisplay.backBuffer = nullptr; }
  SDL_Surface* Surface() {
    return SDL_CreateRGBSurfaceFrom(pixels.data(), kScreenWidth, kScreenHeight, 16, kScreenWidth * 2, kRedMask,
                                    kGreenMask, kBlueMask, 0);
  }
};

void FillSprite(SpriteImage& sprite, const std::vector<uint16_t>& pixels) {
  sprite.Release();
  sprite.width = kSpriteWidth;
  sprite.height = kSpriteHeight;
  sprite.pixels.reset(new uint16_t[pixels.size()]);
  sprite.rowFlags.reset(new uint8_t[kSpriteHeight]());
  std::copy(pixels.begin(), pixels.end(), sprite.pixels.get());
  for (int y = 0; y < kSpriteHeight; ++y) {
    for (int x = 0; x < kSpriteWidth; ++x) {
      if (pixels[y * kSpriteWidth + x] == sprite.keyColour) sprite.rowFlags[y] = sprite.hasKey = 1;
    }
  }
}

SDL_Surface* SdlSprite(std::vector<uint16_t>& pixels) {
  return SDL_CreateRGBSurfaceFrom(pixels.data(), kSpriteWidth, kSpriteHeight, 16, kSpriteWidth * 2, kRedMask,
                                  kGreenMask, kBlueMask, 0);
}

void BM_KeyedSprites_BlitSprite(benchmark::State& state) {
  Screen screen;
  SpriteImage sprite;
  FillSprite(sprite, BallPixels(true));
  const std::vector<Position> places = Positions(kSprites, kSpriteWidth, kSpriteHeight);
  for (auto _ : state) {
    for (const Position& p : places) BlitSprite(sprite, p.x, p.y);
    benchmark::DoNotOptimize(screen.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_KeyedSprites_BlitSprite);

void KeyedSdl(benchmark::State& state, uint32_t flags) {
  Screen screen;
  SDL_Surface* target = screen.Surface();
  std::vector<uint16_t> pixels = BallPixels(true);
  SDL_Surface* sprite = SdlSprite(pixels);
  SDL_SetColorKey(sprite, flags, kSpriteKeyColour);
  const std::vector<Position> places = Positions(kSprites, kSpriteWidth, kSpriteHeight);
  for (auto _ : state) {
    for (const Position& p : places) {
      SDL_Rect at{static_cast<Sint16>(p.x), static_cast<Sint16>(p.y), 0, 0};
      SDL_BlitSurface(sprite, nullptr, target, &at);
    }
    benchmark::DoNotOptimize(screen.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
  SDL_FreeSurface(sprite);
  SDL_FreeSurface(target);
}

void BM_KeyedSprites_SdlColourKey(benchmark::State& state) { KeyedSdl(state, SDL_SRCCOLORKEY); }
BENCHMARK(BM_KeyedSprites_SdlColourKey);

void BM_KeyedSprites_SdlColourKeyRle(benchmark::State& state) { KeyedSdl(state, SDL_SRCCOLORKEY | SDL_RLEACCEL); }
BENCHMARK(BM_KeyedSprites_SdlColourKeyRle);

void StretchedSprites(benchmark::State& state, bool keyed) {
  Screen screen;
  SpriteImage sprite;
  FillSprite(sprite, BallPixels(keyed));
  const std::vector<Position> places = InsidePositions(kStretched, 2 * kSpriteWidth, 2 * kSpriteHeight);
  for (auto _ : state) {
    for (const Position& p : places) {
      StretchBlitSprite(sprite, p.x, p.y, p.x + 2 * kSpriteWidth, p.y + 2 * kSpriteHeight);
    }
    benchmark::DoNotOptimize(screen.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * kStretched);
}

// SDL_SoftStretch copies without a key, so both sides stretch an opaque sprite.
void BM_Stretched_StretchBlitSprite(benchmark::State& state) { StretchedSprites(state, false); }
BENCHMARK(BM_Stretched_StretchBlitSprite);

void BM_Stretched_SdlSoftStretch(benchmark::State& state) {
  Screen screen;
  SDL_Surface* target = screen.Surface();
  std::vector<uint16_t> pixels = BallPixels(false);
  SDL_Surface* sprite = SdlSprite(pixels);
  const std::vector<Position> places = InsidePositions(kStretched, 2 * kSpriteWidth, 2 * kSpriteHeight);
  for (auto _ : state) {
    for (const Position& p : places) {
      SDL_Rect to{static_cast<Sint16>(p.x), static_cast<Sint16>(p.y), 2 * kSpriteWidth, 2 * kSpriteHeight};
      SDL_SoftStretch(sprite, nullptr, target, &to);
    }
    benchmark::DoNotOptimize(screen.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * kStretched);
  SDL_FreeSurface(sprite);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_Stretched_SdlSoftStretch);

// The keyed stretch, for reference: SDL has no keyed stretch of its own.
void BM_Stretched_KeyedStretchBlitSprite(benchmark::State& state) { StretchedSprites(state, true); }
BENCHMARK(BM_Stretched_KeyedStretchBlitSprite);

// A rectangle of side `side` centred on the screen.
void FilledRectangle(benchmark::State& state, int32_t side) {
  Screen screen;
  const int32_t left = kScreenWidth / 2 - side / 2, top = kScreenHeight / 2 - side / 2;
  for (auto _ : state) {
    ApplyPixelOpRect(gDisplay, left, top, side, side, 0x07E0);
    benchmark::DoNotOptimize(screen.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}

void BM_Filled_ScreenSized(benchmark::State& state) { FilledRectangle(state, kScreenHeight); }
BENCHMARK(BM_Filled_ScreenSized);

void BM_Filled_TwoBillionSquare(benchmark::State& state) { FilledRectangle(state, 2000000000); }
BENCHMARK(BM_Filled_TwoBillionSquare);

void BM_Filled_SdlFillRect(benchmark::State& state) {
  Screen screen;
  SDL_Surface* target = screen.Surface();
  for (auto _ : state) {
    SDL_FillRect(target, nullptr, 0x07E0);
    benchmark::DoNotOptimize(screen.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_Filled_SdlFillRect);

}  // namespace
