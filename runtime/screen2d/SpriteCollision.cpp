/*
 * Answers whether two sprites, placed at given screen positions, overlap in pixels that show.
 * SpriteCollision reads each slot's alpha mask from GL on first use and keeps it in alphaMasks_.
 * It then wraps the mask, the texture width as row length, the image size and the position in a
 * CollisionSprite for MasksCollide, which scans only the intersection of the two rectangles.
 */
#include "runtime/screen2d/SpriteCollision.h"

#include <algorithm>

#include "runtime/screen2d/OpenGLRainbows.h"

bool MasksCollide(const CollisionSprite& a, const CollisionSprite& b) {
  if (a.mask == nullptr || b.mask == nullptr) return false;
  // 64-bit edges: positions come from script numbers and may be extreme.
  const int64_t left = std::max<int64_t>(a.x, b.x);
  const int64_t right = std::min<int64_t>(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
  const int64_t top = std::max<int64_t>(a.y, b.y);
  const int64_t bottom = std::min<int64_t>(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
  for (int64_t y = top; y < bottom; ++y) {
    // For example, with a.y 10 and height 20, screen row 10 reads mask row 19.
    const uint8_t* rowA = a.mask + (a.height - 1 - (y - a.y)) * a.rowLength;
    const uint8_t* rowB = b.mask + (b.height - 1 - (y - b.y)) * b.rowLength;
    for (int64_t x = left; x < right; ++x) {
      if (rowA[x - a.x] != 0 && rowB[x - b.x] == 255) return true;
    }
  }
  return false;
}

int32_t OpenGLRainbows::SpriteCollision(int32_t n, int32_t m, int32_t x1, int32_t y1, int32_t x2,
                                        int32_t y2) {
  if (!SpriteLoaded(n) || !SpriteLoaded(m)) return 0;
  FetchAlphaMask(n);
  FetchAlphaMask(m);
  const CollisionSprite a{alphaMasks_[n], textureWidth_[n], imageWidth_[n], imageHeight_[n], x1, y1};
  const CollisionSprite b{alphaMasks_[m], textureWidth_[m], imageWidth_[m], imageHeight_[m], x2, y2};
  return MasksCollide(a, b) ? 1 : 0;
}
