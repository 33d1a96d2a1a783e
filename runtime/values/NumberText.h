// How numbers become text: "%d" for integers in both builds; "%g" for floats
// and doubles on the desktop, and the handheld's 10-digit rule there.
#pragma once

#include <cstddef>
#include <cstdint>

// Longest text any of these writes, NUL included.
inline constexpr size_t kNumberTextMax = 64;

// Each writes the text and its NUL into out (kNumberTextMax bytes) and
// returns its length.
size_t IntToDecimal(int32_t value, char* out);
size_t NumberToText(double value, char* out);

// The handheld rule, available in both builds for testing and the log.
size_t TenDigitText(double value, char* out);
