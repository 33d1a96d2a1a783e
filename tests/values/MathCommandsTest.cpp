/*
 * Checks the maths commands against fixed results: the degree-based trigonometry built on
 * kDegreeFactor, powers, roots and absolute values, including NaN and signed zero, IntMod's
 * truncating remainder, RandomInRange's reduction of a random word, and BoxesOverlap's rectangle
 * test. Each table case is compared after conversion to Number, so one set of expected doubles
 * serves both the desktop and the handheld, whose Number is float.
 */
#include "runtime/values/MathCommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Expected values are the double results of the platform's maths library
// for the factor 57.2957795 (not 180/pi); the handheld answers them rounded
// to float.
TEST(MathCommands, DegreeFunctionsUseTheExactFactor) {
  uint64_t bits;
  // Comparing the stored bits rather than the value catches any change to the factor's literal,
  // even one that rounding to float would hide.
  memcpy(&bits, &kDegreeFactor, sizeof bits);
  EXPECT_EQ(bits, 0x404CA5DC1A47A9E3u);

  const struct {
    const char* call;
    Number result;
    double expected;
  } cases[] = {
      {"SinDeg(90)", SinDeg(90), 1.0},
      {"SinDeg(180)", SinDeg(180), -7.173185264593126e-10},
      {"CosDeg(0)", CosDeg(0), 1.0},
      {"CosDeg(90)", CosDeg(90), -3.586592632296563e-10},
      {"TanDeg(45)", TanDeg(45), 1.0000000003586593},
      {"AsinDeg(1)", AsinDeg(1), 90},
      {"AsinDeg(2)", AsinDeg(2), 90},
      {"AsinDeg(-1)", AsinDeg(-1), -90},
      {"AsinDeg(-7)", AsinDeg(-7), -90},
      {"AsinDeg(0.5)", AsinDeg(0.5), 29.999999993150116},
      {"AcosDeg(1)", AcosDeg(1), 0},
      {"AcosDeg(-1)", AcosDeg(-1), 180},
      {"AcosDeg(0.5)", AcosDeg(0.5), 59.99999998630023},
      {"Atan2Deg(1, 0)", Atan2Deg(1, 0), 89.99999997945034},
      {"Atan2Deg(0, -1)", Atan2Deg(0, -1), 179.99999995890067},
      {"Atan2Deg(-1, 0)", Atan2Deg(-1, 0), -89.99999997945034},
      {"Atan2Deg(1, 1)", Atan2Deg(1, 1), 44.99999998972517},
      {"Power(2, 10)", Power(2, 10), 1024},
      {"Power(2, -1)", Power(2, -1), 0.5},
      {"SquareRoot(2)", SquareRoot(2), std::sqrt(2.0)},
      {"AbsValue(-3)", AbsValue(-3), 3},
      {"AbsValue(3)", AbsValue(3), 3},
  };
  // Expected values pass through Number, so on the handheld both sides carry the same rounding to
  // float.
  for (const auto& c : cases) EXPECT_EQ(c.result, static_cast<Number>(c.expected)) << c.call;
  if constexpr (!kHandheld) {
    // Only the desktop can show the inexact factor here: 29.999999993150116 is about 7e-9 from 30,
    // while a float near 30 has a spacing of about 1.9e-6, so the handheld rounds it to exactly
    // 30.
    EXPECT_NE(AsinDeg(0.5), 30.0);
  }
}

TEST(MathCommands, NotANumberAndSignedZero) {
  EXPECT_TRUE(std::isnan(SquareRoot(-1)));
  // A negative base with a fractional exponent gives NaN, not the real cube root -2.
  EXPECT_TRUE(std::isnan(Power(-8, Number(1.0 / 3))));
  EXPECT_TRUE(std::isnan(AbsValue(static_cast<Number>(kNaN))));
  const Number negativeZero = AbsValue(Number(-0.0));
  EXPECT_EQ(negativeZero, 0);
  // Equality alone cannot tell -0.0 from 0, so the sign bit is checked separately; AbsValue passes
  // it through.
  EXPECT_TRUE(std::signbit(negativeZero));
}

// Both operands truncate toward zero before the remainder, and the result takes the dividend's
// sign. Divisors that truncate to 0, divisors of -1 and a NaN divisor all give 0. In the 1e10 case
// the dividend saturates to 2147483647, which is 7 * 306783378 + 1.
TEST(MathCommands, IntModTruncatesAndNeverTraps) {
  const struct {
    Number a, b, result;
  } cases[] = {
      {7, 3, 1},   {-7, 3, -1},  {7, -3, 1},  {7.9, 3.9, 1},      {5, 0, 0},
      {5, 0.5, 0}, {5, -0.9, 0}, {5, -1, 0},  {-2147483648.0, -1, 0}, {1e10, 7, 1},  // saturates to 2^31 - 1
      {5, static_cast<Number>(kNaN), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(IntMod(c.a, c.b), c.result) << c.a << " mod " << c.b;
}

TEST(MathCommands, RandomInRangeReducesTheWord) {
  const uint32_t word = 0xDEADBEEF;
  const struct {
    uint32_t word;
    Number n;
    double result;
  } cases[] = {
      {word, 0, 0},
      {word, 1, word % 2},
      {word, 6.9, word % 7},
      {word, 100, word % 101},
      {word, -0.5, 0},                      // truncates to 0
      {word, -2, word % 0xFFFFFFFFu},       // -2 is a large unsigned bound
      {0xFFFFFFFEu, -2, 0xFFFFFFFEu},
      {word, -1, word},                     // n + 1 wraps to 0: the whole word
      {word, 4294967296.0, 0},              // only the low 32 bits count
      {word, NAN, 0},
      {word, 1e30, word},                   // saturates: all 32 low bits set
      // A float cannot hold 2^32 - 2: the handheld's n is 2^32.
      {word, 4294967294.0, kHandheld ? 0.0 : word % 0xFFFFFFFFu},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RandomInRange(c.word, c.n), static_cast<Number>(c.result)) << c.word << " up to " << c.n;
}

// Each box is x, y, width, height. Edges that touch count as overlap, and a negative size extends
// a box left or up from its corner. In the case {5, 5, -5, 2, -3, 6, 3, 1}, the first box spans x
// 0..5 and the second x -3..0, so they meet at x = 0.
TEST(MathCommands, BoxesOverlapIncludingTouchingAndNegativeSizes) {
  const struct {
    Number box[8];
    Number result;
  } cases[] = {
      {{0, 0, 10, 10, 11, 0, 5, 5}, 0},     {{0, 0, 10, 10, 10, 0, 5, 5}, 1},
      {{10, 10, -10, -10, 5, 5, 1, 1}, 1},  {{0, 0, 10, 10, 0, 11, 5, 5}, 0},
      {{0, 0, 10, 10, 2, 10, 5, 5}, 1},     {{0, 0, 10, 10, 2, -6, 5, 5}, 0},
      {{5, 5, -5, 2, -3, 6, 3, 1}, 1},      {{0, 0, 0, 0, 0, 0, 0, 0}, 1},
  };
  for (const auto& c : cases) {
    const Number* b = c.box;
    EXPECT_EQ(BoxesOverlap(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]), c.result)
        << b[0] << "," << b[1] << "," << b[2] << "," << b[3] << " / " << b[4] << "," << b[5] << "," << b[6] << ","
        << b[7];
    // Overlap does not depend on which rectangle comes first.
    EXPECT_EQ(BoxesOverlap(b[4], b[5], b[6], b[7], b[0], b[1], b[2], b[3]), c.result);
  }
}

}  // namespace
