// The alpha modes' pixel blends over RGB565: each channel is widened to 8
// bits, combined, clamped to 255 and packed back.
#include "platform/handheld/HandheldDisplay.h"

namespace {

struct Channels {
  int32_t red, green, blue;
};

Channels Widen(uint16_t pixel) {
  return {((pixel >> 11) & 0x1F) << 3, ((pixel >> 5) & 0x3F) << 2, (pixel & 0x1F) << 3};
}

uint16_t Pack(int32_t red, int32_t green, int32_t blue) {
  if (red > 255) red = 255;
  if (green > 255) green = 255;
  if (blue > 255) blue = 255;
  return static_cast<uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

}  // namespace

uint16_t BlendCopy(uint16_t /*destination*/, uint16_t source) { return source; }

uint16_t BlendAdd(uint16_t destination, uint16_t source) {
  const int32_t a = gDisplay.alphaLevel;
  const Channels d = Widen(destination);
  const Channels s = Widen(source);
  return Pack(d.red + ((a * s.red) >> 8), d.green + ((a * s.green) >> 8),
              d.blue + ((a * s.blue) >> 8));
}

// Both terms take the same factor: 128 is an even mix, 255 nearly the sum,
// and a small factor darkens.
uint16_t BlendMix(uint16_t destination, uint16_t source) {
  const int32_t m = -static_cast<int32_t>(gDisplay.alphaLevel);
  const Channels d = Widen(destination);
  const Channels s = Widen(source);
  return Pack(((m * s.red) >> 8) + ((m * d.red) >> 8), ((m * s.green) >> 8) + ((m * d.green) >> 8),
              ((m * s.blue) >> 8) + ((m * d.blue) >> 8));
}
