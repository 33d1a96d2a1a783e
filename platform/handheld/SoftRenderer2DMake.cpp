// Filling sprites: cut from a picture, loaded from a file, copied, transposed.
#include <algorithm>
#include <cstring>

#include "platform/handheld/BmpFile.h"
#include "platform/handheld/DrawArea.h"
#include "platform/handheld/SoftRenderer2D.h"

// ClearForFill comes first, so every early return below leaves an empty sprite that still carries
// the given option and key colour.
void MakeSpriteFromBitmap(SpriteImage& sprite, const BitmapImage& image, const SpriteRect* rect,
                          uint8_t option, uint16_t keyColour) {
  ClearForFill(sprite);
  sprite.option = option;
  sprite.keyColour = keyColour;
  if (image.pixels == nullptr) return;
  // A null rect cuts the whole picture.
  SpriteRect area = rect != nullptr ? *rect : SpriteRect{0, 0, image.width - 1, image.height - 1};
  // The cut stays inside the picture.
  area.x0 = std::max(area.x0, 0);
  area.y0 = std::max(area.y0, 0);
  area.x1 = std::min(area.x1, image.width - 1);
  area.y1 = std::min(area.y1, image.height - 1);
  // Clamping can cross the corners. A rect with x0 at -5 and x1 at 3 on a picture 10 wide gives x0
  // 0 and width 4, while a rect lying wholly off the picture gives a width below 1 and returns.
  const int64_t width = int64_t{area.x1} - area.x0 + 1;
  const int64_t height = int64_t{area.y1} - area.y0 + 1;
  if (width < 1 || height < 1) return;
  if (!AllocateSprite(sprite, width, height)) return FailOutOfMemory(sprite);

  for (int32_t y = 0; y < sprite.height; ++y) {
    // Three bytes per pixel, handed to Rgb565FromBgr in stored order.
    const uint8_t* in = image.PixelAt(area.x0, area.y0 + y);
    uint16_t* out = sprite.pixels.get() + static_cast<int64_t>(y) * sprite.width;
    uint8_t keyed = 0;
    for (int32_t x = 0; x < sprite.width; ++x, in += 3) {
      out[x] = Rgb565FromBgr(in[0], in[1], in[2]);
      // A row is flagged when any of its pixels matches the key, which lets BlitSprite copy
      // unflagged rows without testing pixels.
      keyed |= out[x] == keyColour;
    }
    sprite.rowFlags[y] = keyed;
    sprite.hasKey |= keyed;
  }
}

void LoadSpriteImage(SpriteImage& sprite, const char* path, const SpriteRect* rect, uint8_t option) {
  BitmapImage image;
  ReadBmpFile(image, path);
  // A file that cannot be read leaves the sprite empty, not its old picture.
  if (image.pixels == nullptr) {
    ClearForFill(sprite);
    return;
  }
  // Sprites loaded from files always use kSpriteKeyColour as their key.
  MakeSpriteFromBitmap(sprite, image, rect, option, kSpriteKeyColour);
}

void CopySpriteImage(SpriteImage& destination, const SpriteImage& source) {
  // Copying a sprite onto itself returns at once, before the destination is cleared.
  if (&destination == &source) return;
  ClearForFill(destination);
  if (!source.HasPixels()) {
    // A size without pixels is copied as it is.
    destination.width = source.width;
    destination.height = source.height;
    return;
  }
  if (!AllocateSprite(destination, source.width, source.height)) return FailOutOfMemory(destination);
  const size_t count = static_cast<size_t>(source.width) * source.height;
  std::memcpy(destination.pixels.get(), source.pixels.get(), count * sizeof(uint16_t));
  // One flag byte per row, copied only when the source has flags.
  if (source.rowFlags != nullptr) std::memcpy(destination.rowFlags.get(), source.rowFlags.get(), source.height);
  destination.hasKey = source.hasKey;
}

// Pixel (i, j) of the result is pixel (j, i) of the source, so a sprite 3 wide and 2 high becomes
// 2 wide and 3 high.
void TransposeSpriteImage(SpriteImage& sprite) {
  if (!sprite.HasPixels()) return;
  SpriteImage turned;
  turned.keyColour = sprite.keyColour;
  // The result is built in a separate sprite, because every source pixel is still needed while it
  // is filled.
  if (!AllocateSprite(turned, sprite.height, sprite.width)) {
    ClearForFill(sprite);
    return FailOutOfMemory(sprite);
  }
  for (int32_t i = 0; i < turned.height; ++i) {
    for (int32_t j = 0; j < turned.width; ++j) {
      turned.pixels[static_cast<int64_t>(i) * turned.width + j] =
          sprite.pixels[static_cast<int64_t>(j) * sprite.width + i];
    }
  }
  // The rows of the result are the source's columns, so the key flags are worked out again rather
  // than copied.
  MarkKeyRows(turned);
  // The old texture holds the untransposed picture, so it is dropped before the new pixels take
  // its place.
  sprite.DropTexture();
  sprite.width = turned.width;
  sprite.height = turned.height;
  sprite.pixels = std::move(turned.pixels);
  sprite.rowFlags = std::move(turned.rowFlags);
  sprite.hasKey = turned.hasKey;
}
