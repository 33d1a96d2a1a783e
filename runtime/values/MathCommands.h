// The language's maths functions. Angles are in degrees, converted with the
// factor 57.2957795 (deliberately not 180/pi). Every function computes in
// double and answers the build's number type. The random-number command,
// which draws from the runtime's generator, is RandomUpTo in
// runtime/values/RandomNumber.h; its arithmetic is RandomInRange below.
#pragma once

#include <cstdint>

#include "runtime/BuildSettings.h"

inline constexpr double kDegreeFactor = 57.2957795;

Number SinDeg(Number angle);
Number CosDeg(Number angle);
Number TanDeg(Number angle);
// 90 at or above 1, -90 at or below -1.
Number AsinDeg(Number x);
// 0 at or above 1, 180 at or below -1.
Number AcosDeg(Number x);
// The direction of (x, y) in degrees, -180..180.
Number Atan2Deg(Number y, Number x);
Number Power(Number x, Number y);
Number SquareRoot(Number x);
// -x below 0, else x: -0 and NaN come back unchanged.
Number AbsValue(Number x);
// trunc(a) % trunc(b) with the sign of a; 0 when trunc(b) is 0 or -1.
Number IntMod(Number a, Number b);
// A word of the generator reduced to 0..n: the word modulo n + 1, with n
// truncated and taken as unsigned 32-bit. When n + 1 wraps to 0 the whole
// word is the answer.
Number RandomInRange(uint32_t word, Number n);
// 1 when the rectangles overlap or touch; sizes may be negative.
Number BoxesOverlap(Number x1, Number y1, Number w1, Number h1, Number x2, Number y2, Number w2, Number h2);
