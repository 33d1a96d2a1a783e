// How the 3D commands turn the language's numbers into engine values.
#pragma once

#include <algorithm>
#include <cstdint>

#include "runtime/BuildSettings.h"
#include "runtime/core/NumberConvert.h"

// A colour number truncated to 64 bits; its low 32 bits are the packed
// colour, so 4294967295 and -1 both give all 32 bits set.
inline uint32_t ColourFromNumber(Number colour) {
  return static_cast<uint32_t>(SaturatingCast<int64_t>(colour));
}

// The remainder of trunc(n) by 3 with the sign of n (-7 gives -1).
inline int32_t NormalModeFromNumber(Number n) { return ToInt(n) % 3; }

// 0 for 0, 1 for positive values, -1 for negative values and NaN.
inline int32_t CullingModeFromNumber(Number value) {
  if (value == 0) return 0;
  return value > 0 ? 1 : -1;
}

// Line widths and point sizes of the 3D debug commands: 1..512.
inline float MarkerSizeFromNumber(Number size) {
  return static_cast<float>(std::clamp<Number>(size != size ? 1 : size, 1, 512));
}
