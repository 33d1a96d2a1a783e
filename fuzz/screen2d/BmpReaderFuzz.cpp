// Any bytes given to the BMP reader: it must refuse or decode them without
// reading outside the input, for the whole image and for a tile region.
#include <cstddef>
#include <cstdint>

#include "runtime/screen2d/BmpReader.h"
#include "runtime/screen2d/ImageFilters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BmpLayout layout;
  if (!ParseBmp(data, size, layout)) return 0;
  TexelImage image;
  // The whole image, keyed as a sprite; then a tile that may hang off the
  // edges, keyed as a font.
  DecodeBmpRegion(layout, BmpRegion{}, BmpKey{kKeyColour, true}, 1024, image);
  MakeNormalMap(image);
  DecodeBmpRegion(layout, BmpRegion{layout.width / 2, layout.height / 2 - 3, 64, 64},
                  BmpKey{0, true}, 1024, image);
  TexelImage half;
  HalveTexels(image, half);
  return 0;
}
