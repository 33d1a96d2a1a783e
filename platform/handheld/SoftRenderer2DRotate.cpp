// Turning a sprite into a square that holds it at any angle. The turn is
// worked out once per call and applied per pixel in 12-bit fixed point,
// since the device has no floating-point unit.
#include <algorithm>
#include <cmath>

#include "platform/handheld/DrawArea.h"
#include "platform/handheld/SoftRenderer2D.h"
#include "runtime/core/NumberConvert.h"

namespace {

// Degrees per radian as the device's renderer has it; its rounding gives
// 4095 rather than 4096 at right angles, which the turned pictures show.
constexpr double kDegreesPerRadian = 57.296;

}  // namespace

void RotateSpriteImage(const SpriteImage& source, float degrees, SpriteImage& destination) {
  if (&source == &destination) return;
  ClearForFill(destination);
  if (!source.HasPixels()) return;
  const int64_t side = int64_t{142} * std::max(source.width, source.height) / 100;
  if (side == 0) return;
  if (!AllocateSprite(destination, side, side)) {
    destination.Release();
    return;
  }
  destination.option = 0;
  destination.keyColour = source.keyColour;

  const double angle = static_cast<double>(degrees) / kDegreesPerRadian;
  const int64_t sine = ToInt(std::sin(angle) * 4096);
  const int64_t cosine = ToInt(std::cos(angle) * 4096);
  const int64_t half = side / 2;
  const int64_t centreX = source.width / 2;
  const int64_t centreY = source.height / 2;
  uint16_t* out = destination.pixels.get();
  for (int64_t j = 0; j < side; ++j) {
    const int64_t dy = j - half;
    const int64_t rowX = centreX - ((sine * dy) >> 12);
    const int64_t rowY = centreY + ((cosine * dy) >> 12);
    uint8_t keyed = 0;
    for (int64_t i = 0; i < side; ++i, ++out) {
      const int64_t dx = i - half;
      const int64_t sx = ((cosine * dx) >> 12) + rowX;
      const int64_t sy = ((sine * dx) >> 12) + rowY;
      const bool inside = sx >= 0 && sx < source.width && sy >= 0 && sy < source.height;
      *out = inside ? source.pixels[sy * source.width + sx] : destination.keyColour;
      keyed |= *out == destination.keyColour;
    }
    destination.rowFlags[j] = keyed;
    destination.hasKey |= keyed;
  }
}
