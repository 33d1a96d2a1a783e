// The one place where the desktop and the handheld build differ in portable
// code. Everything here is a compile-time constant so that portable code can
// branch with `if constexpr` instead of the preprocessor.
#pragma once

#include <cstdint>

#if defined(CORVANE_HANDHELD)
inline constexpr bool kHandheld = true;
// The language's number type.
using Number = float;
// StringValue buffers grow to (n & ~(step - 1)) + step bytes.
inline constexpr uint32_t kStringGrowthStep = 16;
// GrowArray: capacity of the first allocation, then the step of each growth.
inline constexpr int32_t kGrowArrayFirstCapacity = 4;
inline constexpr int32_t kGrowArrayStep = 10;
inline constexpr int32_t kSoundSlotCount = 256;
inline constexpr int32_t kDefaultScreenWidth = 240;
inline constexpr int32_t kDefaultScreenHeight = 320;
#else
inline constexpr bool kHandheld = false;
using Number = double;
inline constexpr uint32_t kStringGrowthStep = 512;
inline constexpr int32_t kGrowArrayFirstCapacity = 512;
inline constexpr int32_t kGrowArrayStep = 128;
inline constexpr int32_t kSoundSlotCount = 128;
inline constexpr int32_t kDefaultScreenWidth = 640;
inline constexpr int32_t kDefaultScreenHeight = 480;
#endif

inline constexpr int32_t kDefaultFrameLimit = 60;

// Characters are signed on the desktop (codes -128..127) and unsigned on the
// handheld (0..255); code that depends on it converts through this.
inline constexpr int32_t CharCode(char c) {
  if constexpr (kHandheld)
    return static_cast<unsigned char>(c);
  else
    return static_cast<signed char>(c);
}
