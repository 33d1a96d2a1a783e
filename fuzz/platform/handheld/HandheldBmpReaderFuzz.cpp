// Any bytes as a BMP file on the emulated handheld, read through the device's
// file calls: the reader must refuse them or load them without touching
// memory outside what it owns, and the sprite and font cuts of whatever it
// loads must stay inside the picture.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "compat/wince/DeviceControl.h"
#include "platform/handheld/BmpFile.h"
#include "platform/handheld/SoftRenderer2D.h"

namespace {

// The device root: a private folder under the temporary directory.
const std::string& DeviceRoot() {
  static const std::string root = [] {
    const char* tmp = getenv("TMPDIR");
    std::string folder = std::string(tmp != nullptr && tmp[0] != 0 ? tmp : "/tmp") + "/bmpfuzz-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) abort();
    if (!device::Configure("root " + folder)) abort();
    return folder;
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream file(DeviceRoot() + "/input.bmp", std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  uint16_t width = 0, height = 0;
  ReadBmpSize("\\input.bmp", width, height);
  BitmapImage image;
  ReadBmpFile(image, "\\input.bmp");
  if (image.pixels == nullptr) return 0;
  SpriteImage sprite;
  MakeSpriteFromBitmap(sprite, image, nullptr, 1, kSpriteKeyColour);
  const SpriteRect corner{image.width / 2, image.height / 2, image.width + 5, image.height + 5};
  MakeSpriteFromBitmap(sprite, image, &corner, 1, kSpriteKeyColour);
  FontTable font;
  SplitFontImage(font, image);
  return 0;
}
