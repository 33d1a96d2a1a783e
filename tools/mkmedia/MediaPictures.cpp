#include "tools/mkmedia/MediaPictures.h"

#include <cmath>

#include "runtime/screen2d/DefaultFont.h"

namespace {

constexpr float kPi = 3.14159265f;

// A filled ellipse lit from the top left.
void FillEllipse(Picture& p, float cx, float cy, float rx, float ry, Colour c) {
  for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y) {
    for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
      const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
      const float d = dx * dx + dy * dy;
      if (d > 1) continue;
      const float light = 1.15f - 0.3f * (dx + dy) * 0.5f - 0.25f * d;
      p.Set(x, y, Shade(c, light));
    }
  }
}

// Stone blocks in running bond, four courses to the picture, with mortar
// lines and grain from the noise.
Picture Blocks(Colour stone, Colour mortar, uint32_t seed, bool cracked) {
  Picture p(64, 64, stone);
  for (int y = 0; y < 64; ++y) {
    const int course = y / 16;
    for (int x = 0; x < 64; ++x) {
      const int shifted = (x + (course % 2) * 16) % 64;
      const int block = shifted / 32;
      const bool joint = y % 16 == 0 || shifted % 32 == 0;
      const float grain = 0.85f + 0.2f * SmoothNoise(x, y, 8, 64, seed) + 0.08f * Noise(x, y, seed + 1);
      const float blockTone = 0.92f + 0.12f * Noise(block, course, seed + 2);
      Colour c = joint ? mortar : Shade(stone, grain * blockTone);
      // Light top edge and dark bottom edge give each block some depth.
      if (!joint && y % 16 == 1) c = Shade(c, 1.12f);
      if (!joint && y % 16 == 15) c = Shade(c, 0.8f);
      p.Set(x, y, c);
    }
  }
  if (cracked) {
    // A few jagged cracks.
    for (int k = 0; k < 5; ++k) {
      int x = static_cast<int>(Noise(k, 0, seed + 3) * 64);
      for (int y = static_cast<int>(Noise(k, 1, seed + 3) * 48); y < 64; ++y) {
        if (Noise(k, y, seed + 4) > 0.8f) break;
        x += static_cast<int>(Noise(x, y, seed + 5) * 3) - 1;
        p.Set((x + 64) % 64, y, Shade(mortar, 0.8f));
      }
    }
  }
  return p;
}

// A plank of `width` x `height` with grain along its length, darker edges and
// cut-off (transparent) corners.
Picture Plank(int width, int height, Colour wood, uint32_t seed, bool mossy) {
  Picture p(width, height, wood);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float stretch = SmoothNoise(x / 4, y * 3, 4, 64, seed);
      float f = 0.8f + 0.3f * stretch + 0.1f * std::sin(static_cast<float>(y) * 2.1f + stretch * 6);
      if (y == 0) f *= 1.2f;
      if (y == height - 1 || x == 0 || x == width - 1) f *= 0.6f;
      if (x % 21 == 20) f *= 0.7f;  // board joints
      Colour c = Shade(wood, f);
      if (mossy && SmoothNoise(x, y * 4, 8, 64, seed + 9) > 0.62f) c = Mix(c, Colour{70, 120, 60}, 0.7f);
      p.Set(x, y, c);
    }
  }
  for (int y : {0, height - 1})
    for (int x : {0, width - 1}) p.Set(x, y, kSpriteKey);
  return p;
}

}  // namespace

Picture FrogTexture() {
  const Colour skin{238, 255, 232};
  const Colour spot{150, 190, 130};
  Picture p(64, 64, Colour{255, 255, 255});
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 48; ++x) {
      const float blot = SmoothNoise(x, y, 8, 64, 11);
      const float speck = Noise(x, y, 12);
      Colour c = Shade(skin, 0.95f + 0.08f * speck);
      if (blot > 0.66f) c = Mix(c, spot, std::fmin(1.0f, (blot - 0.66f) * 8));
      p.Set(x, y, c);
    }
  }
  return p;
}

Picture StoneTexture() { return Blocks(Colour{225, 218, 205}, Colour{120, 112, 100}, 21, false); }

Picture FadingStoneTexture() { return Blocks(Colour{190, 225, 245}, Colour{90, 120, 150}, 31, true); }

Picture WaterTexture() {
  Picture p(64, 64, Colour{30, 90, 190});
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Waves that repeat seamlessly every 64 pixels both ways.
      const float a = 2 * kPi * static_cast<float>(x) / 64, b = 2 * kPi * static_cast<float>(y) / 64;
      const float wave = std::sin(a * 2 + std::sin(b * 3) * 1.5f) * std::cos(b * 4 + std::sin(a) * 0.8f);
      const float ripple = SmoothNoise(x, y, 8, 64, 41);
      Colour c = Mix(Colour{25, 80, 180}, Colour{60, 140, 230}, 0.5f + 0.35f * wave);
      if (wave > 0.8f) c = Mix(c, Colour{200, 235, 255}, (wave - 0.8f) * 3);
      p.Set(x, y, Shade(c, 0.9f + 0.2f * ripple));
    }
  }
  return p;
}

Picture FrogSprite() {
  Picture p(32, 32, kSpriteKey);
  const Colour green{80, 190, 60}, dark{50, 140, 40}, belly{230, 230, 140};
  // Hind legs folded at the sides, front feet in front.
  FillEllipse(p, 7, 26, 6, 4.5f, dark);
  FillEllipse(p, 25, 26, 6, 4.5f, dark);
  FillEllipse(p, 5, 30, 4, 1.8f, dark);
  FillEllipse(p, 27, 30, 4, 1.8f, dark);
  FillEllipse(p, 16, 22, 10, 8, green);
  FillEllipse(p, 16, 25, 6, 4.5f, belly);
  FillEllipse(p, 11, 30, 3, 1.8f, dark);
  FillEllipse(p, 21, 30, 3, 1.8f, dark);
  // Head with eyes on top.
  FillEllipse(p, 16, 14, 9, 6, green);
  for (float x : {10.5f, 21.5f}) {
    FillEllipse(p, x, 9, 4, 4, Colour{250, 250, 250});
    FillEllipse(p, x, 9.5f, 1.8f, 2.2f, Colour{15, 15, 15});
  }
  for (int x = 11; x <= 21; ++x) p.Set(x, 17 + (x == 11 || x == 21 ? -1 : 0), Colour{30, 70, 25});
  return p;
}

Picture PlankSprite() { return Plank(64, 8, Colour{190, 125, 65}, 51, false); }

Picture FadingPlankSprite() { return Plank(64, 8, Colour{140, 130, 110}, 61, true); }

Picture SmallFont() {
  // 16 x 8 cells of 12 x 16 pixels (wider than tall: a 128-glyph font); each
  // glyph pixel is drawn as 2 x 2.
  constexpr int kCellWidth = 12, kCellHeight = 16, kDot = 2;
  Picture p(16 * kCellWidth, 8 * kCellHeight, Colour{0, 0, 0});
  for (int i = 0; i < kDefaultFontGlyphCount; ++i) {
    const int code = kDefaultFontFirstCode + i;
    const int cellX = (code % 16) * kCellWidth, cellY = (code / 16) * kCellHeight;
    const uint32_t word = kDefaultFontGlyphs[i];
    for (int gy = 0; gy < 6; ++gy) {
      for (int gx = 0; gx < 5; ++gx) {
        if ((word >> (gx + 5 * gy) & 1u) == 0) continue;
        // A warm white glyph fading to green, with a dark shadow below right
        // (not black, which the font loader makes transparent).
        const Colour ink = Mix(Colour{255, 255, 215}, Colour{170, 235, 110}, static_cast<float>(gy) / 5);
        for (int dy = 0; dy < kDot; ++dy) {
          for (int dx = 0; dx < kDot; ++dx) {
            const int x = cellX + 1 + gx * kDot + dx, y = cellY + 2 + gy * kDot + dy;
            if (p.Get(x + 1, y + 1).red == 0) p.Set(x + 1, y + 1, Colour{20, 36, 20});
            p.Set(x, y, ink);
          }
        }
      }
    }
  }
  return p;
}
