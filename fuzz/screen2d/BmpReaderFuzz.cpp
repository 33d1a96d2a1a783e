// Any bytes given to the BMP reader as a file: it must refuse or decode them
// without reading outside what it read, for the whole image and for a tile
// region.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "runtime/screen2d/BmpReader.h"
#include "runtime/screen2d/ImageFilters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (file == nullptr) return 0;
  BmpImage bmp;
  const bool read = ReadBmp(file, bmp);
  fclose(file);
  if (!read) return 0;
  TexelImage image;
  // The whole image, keyed as a sprite; then a tile that may hang off the
  // edges, keyed as a font.
  DecodeBmpRegion(bmp, BmpRegion{}, BmpKey{kKeyColour, true}, 1024, image);
  MakeNormalMap(image);
  DecodeBmpRegion(bmp, BmpRegion{bmp.width / 2, bmp.height / 2 - 3, 64, 64}, BmpKey{0, true}, 1024,
                  image);
  TexelImage half;
  HalveTexels(image, half);
  return 0;
}
