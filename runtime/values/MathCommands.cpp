/*
 * Computes the language's maths functions in double and narrows each answer to Number through
 * Result; angles pass through Radians with the header's factor.
 */
#include "runtime/values/MathCommands.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/NumberConvert.h"

namespace {

Number Result(double value) { return static_cast<Number>(value); }

double Radians(Number degrees) { return static_cast<double>(degrees) / kDegreeFactor; }

// Per axis: the closed spans [min(p, p + size), max(p, p + size)] meet.
bool SpansMeet(double p1, double size1, double p2, double size2) {
  // Low is the later start and high the earlier end, and touching counts: spans 0 + 10 and 15 - 5
  // give [0, 10] and [10, 15], so low 10 equals high 10 and they meet.
  const double low = std::max(std::min(p1, p1 + size1), std::min(p2, p2 + size2));
  const double high = std::min(std::max(p1, p1 + size1), std::max(p2, p2 + size2));
  return low <= high;
}

}  // namespace

Number SinDeg(Number angle) { return Result(sin(Radians(angle))); }
Number CosDeg(Number angle) { return Result(cos(Radians(angle))); }
Number TanDeg(Number angle) { return Result(tan(Radians(angle))); }

Number AsinDeg(Number x) {
  // Arguments at or beyond plus or minus 1 get the end angles at once, before asin could give NaN.
  if (x >= 1) return 90;
  if (x <= -1) return -90;
  return Result(asin(static_cast<double>(x)) * kDegreeFactor);
}

Number AcosDeg(Number x) {
  if (x >= 1) return 0;
  if (x <= -1) return 180;
  return Result(acos(static_cast<double>(x)) * kDegreeFactor);
}

Number Atan2Deg(Number y, Number x) {
  return Result(atan2(static_cast<double>(y), static_cast<double>(x)) * kDegreeFactor);
}

Number Power(Number x, Number y) { return Result(pow(static_cast<double>(x), static_cast<double>(y))); }
Number SquareRoot(Number x) { return Result(sqrt(static_cast<double>(x))); }
Number AbsValue(Number x) { return x < 0 ? -x : x; }

Number IntMod(Number a, Number b) {
  const int32_t divisor = ToInt(b);
  // Any remainder by -1 is 0; answering it directly also avoids the
  // overflow trap of INT32_MIN % -1.
  if (divisor == 0 || divisor == -1) return 0;
  // C++ % truncates toward zero, so -7 mod 3 gives -1.
  return static_cast<Number>(ToInt(a) % divisor);
}

Number RandomInRange(uint32_t word, Number n) {
  // Negative n wraps: -2 becomes 4294967294, so the word is taken modulo 4294967295, while n of 5
  // gives the word modulo 6.
  const uint32_t m = static_cast<uint32_t>(SaturatingCast<int64_t>(n));
  const uint32_t divisor = m + 1u;
  return static_cast<Number>(divisor == 0 ? word : word % divisor);
}

Number BoxesOverlap(Number x1, Number y1, Number w1, Number h1, Number x2, Number y2, Number w2, Number h2) {
  const bool overlap = SpansMeet(x1, w1, x2, w2) && SpansMeet(y1, h1, y2, h2);
  return overlap ? Number(1) : Number(0);
}
