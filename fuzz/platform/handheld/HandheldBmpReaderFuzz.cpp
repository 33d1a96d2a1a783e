// Any bytes as a BMP file on the emulated handheld, read through the device's
// file calls: the reader must refuse them or load them without touching
// memory outside what it owns, and the sprite and font cuts of whatever it
// loads must stay inside the picture.
#include <cstddef>
#include <cstdint>

#include "fuzz/platform/handheld/DeviceFile.h"
#include "platform/handheld/BmpFile.h"
#include "platform/handheld/SoftRenderer2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteInputFile(data, size);
  uint16_t width = 0, height = 0;
  ReadBmpSize("\\input", width, height);
  BitmapImage image;
  ReadBmpFile(image, "\\input");
  if (image.pixels == nullptr) return 0;
  SpriteImage sprite;
  MakeSpriteFromBitmap(sprite, image, nullptr, 1, kSpriteKeyColour);
  const SpriteRect corner{image.width / 2, image.height / 2, image.width + 5, image.height + 5};
  MakeSpriteFromBitmap(sprite, image, &corner, 1, kSpriteKeyColour);
  FontTable font;
  SplitFontImage(font, image);
  return 0;
}
