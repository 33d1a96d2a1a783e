// Script numbers become integers (slots, indices, keys, colours, counts) only
// through these helpers: truncation toward zero, saturating at the target
// range, with NaN giving 0, so no value can reach an undefined cast.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

template <typename Int, typename Real>
constexpr Int SaturatingCast(Real value) {
  static_assert(std::is_integral_v<Int> && std::is_floating_point_v<Real>);
  if (value != value) return 0;
  constexpr Real lo = static_cast<Real>(std::numeric_limits<Int>::min());
  // 2^bits as a Real is exact; anything at or above it saturates.
  constexpr Real hiExclusive = static_cast<Real>(std::numeric_limits<Int>::max() / 2 + 1) * 2;
  if (value <= lo) return std::numeric_limits<Int>::min();
  if (value >= hiExclusive) return std::numeric_limits<Int>::max();
  return static_cast<Int>(value);
}

template <typename Real>
constexpr int32_t ToInt(Real value) {
  return SaturatingCast<int32_t>(value);
}

template <typename Real>
constexpr uint32_t ToUint(Real value) {
  return SaturatingCast<uint32_t>(value);
}

// True when an integer index lies in [0, count).
constexpr bool InRange(int64_t index, int64_t count) { return index >= 0 && index < count; }
