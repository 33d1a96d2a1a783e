// Conversions of the language's numbers for the 2D commands.
#pragma once

#include <cstdint>

#include "runtime/BuildSettings.h"
#include "runtime/core/NumberConvert.h"
#include "runtime/screen2d/PackedColour.h"

// A colour number becomes a 64-bit integer whose low 32 bits are passed on.
inline PackedColour ColourFromNumber(Number value) {
  return static_cast<PackedColour>(static_cast<uint64_t>(SaturatingCast<int64_t>(value)));
}

inline float ToFloat(Number value) { return static_cast<float>(value); }
