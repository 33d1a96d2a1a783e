// Any bytes as a BMP file on the emulated handheld, read through the device's
// file calls: the reader must refuse them or load them without touching
// memory outside what it owns, and the sprite and font cuts of whatever it
// loads must stay inside the picture.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "compat/wince/DeviceControl.h"
#include "platform/handheld/BmpFile.h"
#include "platform/handheld/SoftRenderer2D.h"

namespace {

// The device root: a private folder under the temporary directory, removed
// at exit. Plain characters, so it outlives every exit handler.
char gRoot[4096];

void RemoveRoot() {
  remove((std::string(gRoot) + "/input.bmp").c_str());
  rmdir(gRoot);
}

const char* DeviceRoot() {
  if (gRoot[0] == 0) {
    const char* tmp = getenv("TMPDIR");
    snprintf(gRoot, sizeof gRoot, "%s/bmpfuzz-XXXXXX", tmp != nullptr && tmp[0] != 0 ? tmp : "/tmp");
    if (mkdtemp(gRoot) == nullptr || !device::Configure(std::string("root ") + gRoot)) abort();
    atexit(RemoveRoot);
  }
  return gRoot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream file(std::string(DeviceRoot()) + "/input.bmp", std::ios::binary | std::ios::trunc);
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
