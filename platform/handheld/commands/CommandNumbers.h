// How the handheld commands read the language's numbers: positions and
// sizes truncate toward zero, colours and play identifiers are unsigned,
// and edges computed from them saturate instead of wrapping.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/handheld/SpriteImage.h"
#include "runtime/BuildSettings.h"
#include "runtime/core/NumberConvert.h"

// A sum of two edges or sizes, kept inside int32.
inline int32_t SaturatedSum(int64_t a, int64_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(a + b, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// red | green << 8 | blue << 16 to RGB565 by the top bits of each channel.
inline uint16_t Rgb565FromColour(Number colour) {
  const uint32_t c = ToUint(colour);
  return Rgb565FromBgr(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c));
}

// The sprite a number names; null outside 0..4095.
inline SpriteImage* SpriteFor(Number number) { return SpriteAt(ToInt(number)); }

// Font numbers are clamped into the table.
inline int32_t FontSlotFor(Number number) { return std::clamp(ToInt(number), 0, kFontCount - 1); }
