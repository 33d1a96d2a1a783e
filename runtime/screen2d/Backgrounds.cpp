// Background slots: BMP images cut into 64 x 64 tiles, and copies of the
// whole screen.
#include <GL/gl.h>

#include "runtime/screen2d/OpenGLRainbows.h"
#include "runtime/screen2d/TextureUpload.h"

int32_t OpenGLRainbows::LoadBackground(int32_t a, const char* path) {
  if (!ValidBackground(a)) return 0;
  const BmpSize size = ProbeBmpSize(path);
  if (size.width == 0 || size.height == 0) return 0;
  // The tile table holds 64 x 64 tiles; a larger image is refused whole.
  constexpr int32_t kLargestSide = kBackgroundTileGrid * kBackgroundTileSide;
  if (size.width > kLargestSide || size.height > kLargestSide || !screenOpen_) return 0;
  FreeBackground(a);
  BmpImage bmp;
  if (!ReadBmpFile(path, bmp)) return 0;
  const int32_t maxSide = MaxTextureSide();
  BackgroundSlot& slot = backgrounds_[a];
  TexelImage tile;
  int32_t row = 0;
  for (int32_t y = 0; y < size.height; y += kBackgroundTileSide, ++row) {
    int32_t column = 0;
    for (int32_t x = 0; x < size.width; x += kBackgroundTileSide, ++column) {
      const int32_t index = column * kBackgroundTileGrid + row;
      // The file was read once for all tiles; a tile beyond what it holds
      // is transparent, like the edges of the partial tiles.
      DecodeBmpRegion(bmp, BmpRegion{x, y, kBackgroundTileSide, kBackgroundTileSide},
                      BmpKey{kKeyColour, true}, maxSide, tile);
      UploadTexture(tile, &slot.tiles[index], nullptr, false, false);
      slot.tileWidths[index] = kBackgroundTileSide;
      slot.tileHeights[index] = kBackgroundTileSide;
      // Counted as each tile lands, so that freeing finds every texture.
      if (column + 1 > slot.columns) slot.columns = column + 1;
      slot.rows = row + 1;
    }
  }
  return 1;
}

void OpenGLRainbows::GrabBackground(int32_t a) {
  if (!screenOpen_ || !ValidBackground(a)) return;
  int32_t limit = MaxTextureSide();
  if (limit > 1024) limit = 1024;
  SetUnpackState();
  FreeBackground(a);
  glReadBuffer(GL_BACK);
  BackgroundSlot& slot = backgrounds_[a];
  int32_t row = 0;
  for (int32_t y = 0; y < screenHeight_ && row < kBackgroundTileGrid; ++row) {
    int32_t rowHeight = limit;
    while (rowHeight > 1 && y + rowHeight > screenHeight_) rowHeight /= 2;
    int32_t column = 0;
    for (int32_t x = 0; x < screenWidth_ && column < kBackgroundTileGrid; x += limit, ++column) {
      const int32_t index = column * kBackgroundTileGrid + row;
      slot.tiles[index] = NewBoundTexture(GL_REPEAT, GL_LINEAR, GL_LINEAR);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, limit, rowHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                   nullptr);
      glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, screenHeight_ - y - rowHeight, limit,
                          rowHeight);
      slot.tileWidths[index] = limit;
      slot.tileHeights[index] = rowHeight;
      slot.columns = column + 1;
      slot.rows = row + 1;
    }
    y += rowHeight;
  }
}
