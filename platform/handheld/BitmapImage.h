// A picture as read from a BMP file or made in code: 24-bit pixels (blue,
// green, red), rows bottom-up as a BMP mostly stores them (a file stored top
// down is turned round as it is read), no padding. The 2D
// renderer cuts sprites and glyphs out of it.
#pragma once

#include <cstdint>
#include <memory>

struct BitmapImage {
  // The file header and the 40-byte info header, field by field.
  uint16_t magic = 0;
  uint32_t fileSize = 0;
  uint16_t reserved1 = 0;
  uint16_t reserved2 = 0;
  uint32_t dataOffset = 0;  // after reading: the palette's size in bytes
  uint32_t infoSize = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 0;
  uint16_t bitsPerPixel = 0;
  uint32_t compression = 0;
  uint32_t imageSize = 0;
  int32_t xPixelsPerMetre = 0;
  int32_t yPixelsPerMetre = 0;
  uint32_t coloursUsed = 0;
  uint32_t importantColours = 0;
  // width x height x 3 bytes; null when there is no picture.
  std::unique_ptr<uint8_t[]> pixels;
  uint8_t depth = 0;  // bytes per file pixel

  // Frees the pixels; an image that had pixels loses its size too.
  void Free();

  // The blue, green and red bytes of top-down row y, column x.
  const uint8_t* PixelAt(int32_t x, int32_t y) const {
    return pixels.get() + (static_cast<int64_t>(height - 1 - y) * width + x) * 3;
  }
};
