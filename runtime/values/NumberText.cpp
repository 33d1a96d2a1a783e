#include "runtime/values/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "runtime/BuildSettings.h"

size_t IntToDecimal(int32_t value, char* out) {
  // The magnitude as unsigned, so INT32_MIN is written correctly.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char digits[12];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  size_t length = 0;
  if (value < 0) out[length++] = '-';
  while (count > 0) out[length++] = digits[--count];
  out[length] = 0;
  return length;
}

namespace {

// Drops trailing zeros after a decimal point, and the point itself when
// keepPoint is false and nothing follows it. Returns the new end.
char* TrimFraction(char* begin, char* end, bool keepPoint) {
  if (memchr(begin, '.', static_cast<size_t>(end - begin)) == nullptr) return end;
  while (end[-1] == '0') --end;
  if (!keepPoint && end[-1] == '.') --end;
  return end;
}

}  // namespace

size_t TenDigitText(double value, char* out) {
  char* p = out;
  int digits = 10;
  if (value < 0) {
    *p++ = '-';
    digits = 9;
    value = -value;
  }
  if (std::isnan(value)) return static_cast<size_t>(snprintf(out, kNumberTextMax, "NaN"));
  if (std::isinf(value)) {
    strcpy(p, "Infinity");
    return static_cast<size_t>(p - out) + 8;
  }
  if (value == 0) {
    // -0.0 is not below zero, so no sign was written.
    strcpy(out, "0");
    return 1;
  }
  const double limit = digits == 10 ? 1e10 : 1e9;
  char* end;
  if (value > 0.0001 && value < limit) {
    int decimals = digits;
    if (value >= 1) {
      // The decimal exponent after rounding to the significant digits.
      char probe[kNumberTextMax];
      snprintf(probe, sizeof probe, "%.*e", digits - 1, value);
      const int exponent = atoi(strchr(probe, 'e') + 1);
      decimals = exponent >= digits - 1 ? 0 : digits - 1 - exponent;
    }
    end = p + snprintf(p, kNumberTextMax - 1, "%.*f", decimals, value);
    end = TrimFraction(p, end, false);
  } else {
    end = p + snprintf(p, kNumberTextMax - 1, "%.*e", digits - 1, value);
    char* exponent = strchr(p, 'e');
    char tail[16];
    snprintf(tail, sizeof tail, "%s", exponent);
    end = TrimFraction(p, exponent, true);
    end += snprintf(end, sizeof tail, "%s", tail);
  }
  *end = 0;
  return static_cast<size_t>(end - out);
}

size_t NumberToText(double value, char* out) {
  if constexpr (kHandheld) return TenDigitText(value, out);
  return static_cast<size_t>(snprintf(out, kNumberTextMax, "%g", value));
}
