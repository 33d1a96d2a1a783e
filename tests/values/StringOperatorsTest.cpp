/*
 * Checks the string operators, concatenation and the six comparisons, for every mix of text and
 * number operands. The operands sit in a variant, and std::visit dispatches each case with its
 * real types, so each template overload gets instantiated. A set of type-index pairs then confirms
 * that all 16 pairings with at least one text operand occur. Two texts compare by bytes, while a
 * number and a text compare numerically in the build's precision.
 */
#include "runtime/values/StringOperators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <variant>

namespace {

// One operand of any of the five kinds; the test dispatches every pairing
// to the operator templates with the operands' own types.
using Operand = std::variant<int32_t, float, double, const char*, StringValue>;

// The relation the operands must show: -1 less, 0 equal, 1 greater,
// 2 unordered (NaN).
constexpr int kUnordered = 2;

struct OperatorCase {
  Operand left;
  Operand right;
  const char* desktopConcat;
  const char* handheldConcat;
  // One of -1, 0, 1 or kUnordered; all six comparison results are derived from this single value.
  int order;
};

// A text that reads as no number, such as "abc" or "\xe9t", compares equal to 0. "nan" against a
// number is unordered.
const OperatorCase kCases[] = {
    {int32_t{5}, "7", "57", "57", -1},
    {int32_t{5}, StringValue("7"), "57", "57", -1},
    {0.5f, "x", "0.5x", "0.5x", 1},
    {1.0f / 3, StringValue("0.3333"), "0.3333330.3333", "0.33333334330.3333", 1},
    {12.0, "12abc", "1212abc", "1212abc", 0},
    {9.0, StringValue("10"), "910", "910", -1},
    {"abc", "abd", "abcabd", "abcabd", -1},
    {"abc", "ab", "abcab", "abcab", 1},
    {"10", StringValue("9"), "109", "109", -1},  // bytes: "10" sorts before "9"
    {"a", int32_t{12}, "a12", "a12", -1},
    {"10", int32_t{9}, "109", "109", 1},  // number against text: 10 > 9
    {"nan", 1.0f, "nan1", "nan1", kUnordered},
    {"Score: ", Number(1.0 / 3), "Score: 0.333333", "Score: 0.3333333433", -1},
    {"abc", 0.0, "abc0", "abc0", 0},
    {StringValue("abc"), "ab", "abcab", "abcab", 1},
    {StringValue("B"), StringValue("a"), "Ba", "Ba", -1},  // byte order, not case-blind
    {StringValue("\xe9"), StringValue("z"), "\xe9z", "\xe9z", 1},  // bytes above 127 sort last
    {StringValue("abc"), StringValue("abd"), "abcabd", "abcabd", -1},
    {StringValue("-7"), int32_t{-7}, "-7-7", "-7-7", 0},
    {StringValue("\xe9t"), 0.0f, "\xe9t0", "\xe9t0", 0},
    {StringValue("1e3"), 999.5, "1e3999.5", "1e3999.5", 1},
    {StringValue(""), 0.0, "0", "0", 0},
    // The empty text equals itself in every text pairing.
    {"", "", "", "", 0},
    {"", StringValue(""), "", "", 0},
    {StringValue(""), "", "", "", 0},
    {StringValue(""), StringValue(""), "", "", 0},
};

template <typename T>
constexpr bool kIsText = std::is_same_v<T, const char*> || std::is_same_v<T, StringValue>;

TEST(StringOperators, EveryPairingConcatenatesAndCompares) {
  std::set<std::pair<size_t, size_t>> pairings;
  for (const OperatorCase& c : kCases) {
    const std::string expected = kHandheld ? c.handheldConcat : c.desktopConcat;
    pairings.insert({c.left.index(), c.right.index()});
    std::visit(
        [&](const auto& left, const auto& right) {
          using L = std::decay_t<decltype(left)>;
          using R = std::decay_t<decltype(right)>;
          // No overload exists for two numbers, so this constexpr branch keeps those pairings from
          // being instantiated at all.
          if constexpr (kIsText<L> || kIsText<R>) {
            const StringValue joined = StringConcat(left, right);
            EXPECT_EQ(std::string(joined.CStr()), expected);
            EXPECT_EQ(joined.Length(), expected.size());
            // For an unordered case every ordering comparison is false, and != is true because 2
            // is not 0.
            const bool ordered = c.order != kUnordered;
            const Number truth[6] = {
                StringLessEqual(left, right), StringGreaterEqual(left, right), StringNotEqual(left, right),
                StringLess(left, right),      StringGreater(left, right),      StringEqual(left, right)};
            const bool expectedTruth[6] = {ordered && c.order <= 0, ordered && c.order >= 0, c.order != 0,
                                           ordered && c.order < 0,  ordered && c.order > 0,  c.order == 0};
            const char* names[6] = {"<=", ">=", "!=", "<", ">", "=="};
            for (int k = 0; k < 6; ++k)
              EXPECT_EQ(truth[k], expectedTruth[k] ? Number(1) : Number(0)) << "operator " << names[k] << " on "
                                                                            << expected;
          } else {
            ADD_FAILURE() << "two numbers are not a string operation";
          }
        },
        c.left, c.right);
  }
  // 5 x 5 pairings less the 9 of two numbers.
  EXPECT_EQ(pairings.size(), 16u);
}

TEST(StringOperators, NumberAgainstTextComparesInTheBuildsPrecision) {
  // The desktop compares doubles (the float 0.1 widened is above the text's
  // 0.1); the handheld rounds both sides to a float, where they are equal.
  EXPECT_EQ(StringEqual(StringValue("0.1"), 0.1f), kHandheld ? 1 : 0);
  // On the handheld, the text "0.1" rounds to the same float as 0.1f, so neither side is less.
  EXPECT_EQ(StringLess("0.1", 0.1f), kHandheld ? 0 : 1);
  // 16777217 is not representable as a float and rounds to 16777216. The handheld therefore sees
  // the two as equal, while the desktop's double keeps them apart.
  EXPECT_EQ(StringGreater(int32_t{16777217}, "16777216"), kHandheld ? 0 : 1);
  // A double compares equal to its own text in both builds.
  EXPECT_EQ(StringEqual(0.1, StringValue("0.1")), 1);
}

TEST(StringOperators, OperandsStayUnchanged) {
  const StringValue s("twice");
  // Both operands are the same value. The result is a new value, and s keeps its text and its
  // length.
  const StringValue joined = StringConcat(s, s);
  EXPECT_STREQ(joined.CStr(), "twicetwice");
  EXPECT_STREQ(s.CStr(), "twice");
  EXPECT_EQ(s.Length(), 5u);
}

TEST(StringOperators, EqualityOfValuesLooksAtTheTextNotTheBuffer) {
  StringValue small("same");
  StringValue large;
  large.Reserve(4000);
  large = "same";
  // The 4000-byte reserve gives large a different capacity, yet only the texts take part in the
  // comparison.
  EXPECT_EQ(StringEqual(small, large), 1);
  EXPECT_EQ(StringNotEqual(small, large), 0);
  large = "same!";
  EXPECT_EQ(StringEqual(small, large), 0);
}

}  // namespace
