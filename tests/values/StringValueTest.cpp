/*
 * Pins down the observable rules of StringValue. These are the texts it makes from numbers in each
 * build, how its capacity grows, and appends and assignments whose source lies in its own buffer.
 * They also cover copies, moves, and the helpers for trimming, byte access and reading numbers
 * from text. Cases list the desktop and handheld expectations side by side and pick one through
 * kHandheld. Number texts are checked both through the constructors and directly through
 * TenDigitText.
 */
#include "runtime/values/StringValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "runtime/values/NumberText.h"

namespace {

// Expected texts of both builds side by side; the test picks its own.
struct NumberCase {
  double value;
  // When set, the value is narrowed to a float before conversion, which is why 0.1 prints as
  // 0.1000000015 on the handheld.
  bool asFloat;
  const char* desktop;
  const char* handheld;
};

// The desktop texts match what %g gives, with six significant digits. The handheld writes up to
// ten digits, so 1e9 prints whole. -1e9 needs eleven characters with its sign and switches to the
// form -1.e+09.
const NumberCase kNumberCases[] = {
    {0.5, false, "0.5", "0.5"},
    {1.0 / 3, true, "0.333333", "0.3333333433"},
    {-2e9, false, "-2e+09", "-2.e+09"},
    {1e9, false, "1e+09", "1000000000"},
    {-1e9, false, "-1e+09", "-1.e+09"},
    {0.1, true, "0.1", "0.1000000015"},
    {0.001, true, "0.001", "0.001"},
    {1.5, false, "1.5", "1.5"},
    {100, false, "100", "100"},
    {1e10, false, "1e+10", "1.e+10"},
    {0.00001, false, "1e-05", "1.e-05"},
    {0.0001, false, "0.0001", "1.e-04"},
    {1000000, false, "1e+06", "1000000"},
    {123456789012.0, false, "1.23457e+11", "1.23456789e+11"},
    {-0.25, false, "-0.25", "-0.25"},
    {std::numeric_limits<double>::infinity(), false, "inf", "Infinity"},
    {-std::numeric_limits<double>::infinity(), false, "-inf", "-Infinity"},
    {-0.0, false, "-0", "0"},
    {std::numeric_limits<double>::quiet_NaN(), false, "nan", "NaN"},
};

TEST(StringValueNumberText, BothBuildsRules) {
  for (const NumberCase& c : kNumberCases) {
    const StringValue text = c.asFloat ? StringValue(static_cast<float>(c.value)) : StringValue(c.value);
    const char* expected = kHandheld ? c.handheld : c.desktop;
    EXPECT_STREQ(text.CStr(), expected) << "value " << c.value;
    EXPECT_EQ(text.Length(), strlen(expected));
  }
}

TEST(StringValueNumberText, HandheldRuleNeverEndsInPoint) {
  char text[kNumberTextMax];
  const double values[] = {1.0, 10.0, 9999999999.0, 12345.0, 0.5, 2.0e-7, 3.0e20, -7.0, -1.0e-9};
  for (double v : values) {
    // The returned length must equal strlen. Values at the edges of the ten-digit range, such as
    // 9999999999 and 3e20, must not end in a point.
    const size_t length = TenDigitText(v, text);
    EXPECT_NE(text[length - 1], '.') << text;
    EXPECT_EQ(strlen(text), length);
  }
}

TEST(StringValueNumberText, IntegersInBothBuilds) {
  const struct {
    int32_t value;
    const char* text;
  } cases[] = {{0, "0"}, {-7, "-7"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
  for (const auto& c : cases) {
    EXPECT_STREQ(StringValue(c.value).CStr(), c.text);
    StringValue appended("n=");
    appended += c.value;
    EXPECT_EQ(std::string(appended.CStr()), std::string("n=") + c.text);
  }
}

TEST(StringValueGrowth, CapacitiesFollowTheBuildsRule) {
  StringValue s;
  // A fresh value has a 4-byte buffer: three characters plus the NUL fit, and a fourth character
  // grows it to 16 or 512.
  EXPECT_EQ(s.Capacity(), 4u);
  EXPECT_STREQ(s.CStr(), "");
  s = "abc";
  EXPECT_EQ(s.Capacity(), 4u);
  s = "abcd";
  EXPECT_EQ(s.Capacity(), kHandheld ? 16u : 512u);
  EXPECT_STREQ(s.CStr(), "abcd");

  StringValue sixteen("0123456789abcdef");
  EXPECT_EQ(sixteen.Capacity(), kHandheld ? 32u : 512u);

  StringValue kept("keep");
  // Reserving n needs n + 1 bytes. 15 or 511 fits the first step exactly, and one more doubles the
  // capacity to 32 or 1024.
  kept.Reserve(kHandheld ? 15 : 511);
  EXPECT_EQ(kept.Capacity(), kHandheld ? 16u : 512u);
  kept.Reserve(kHandheld ? 16 : 512);
  EXPECT_EQ(kept.Capacity(), kHandheld ? 32u : 1024u);
  EXPECT_STREQ(kept.CStr(), "keep");

  StringValue exact;
  // AssignExact sizes the buffer to the text plus its NUL, 4 bytes for "xyz", without applying a
  // growth step.
  exact.AssignExact("xyz");
  EXPECT_EQ(exact.Capacity(), 4u);
  EXPECT_EQ(exact.Length(), 3u);
}

TEST(StringValueAliasing, AppendAndAssignFromOwnBuffer) {
  // Long enough that each doubling crosses a growth boundary in both builds.
  StringValue s(std::string(300, 'x').c_str());
  // s is both target and source while its 300 bytes grow past a boundary. The 600 matching bytes
  // show the source was still intact when it was copied.
  s += s;
  EXPECT_EQ(s.Length(), 600u);
  s += s.CStr();
  EXPECT_EQ(s.Length(), 1200u);
  EXPECT_EQ(std::string(s.CStr()), std::string(1200, 'x'));

  StringValue tail("hello world");
  // The source points 6 bytes into tail's own buffer.
  tail = tail.CStr() + 6;
  EXPECT_STREQ(tail.CStr(), "world");
  const StringValue& same = tail;  // self-assignment through another name
  tail = same;
  EXPECT_STREQ(tail.CStr(), "world");
}

TEST(StringValueCopy, LengthIsWhatWasCopied) {
  StringValue s("abcdef");
  // The copy stops at the first NUL, so its length is 3, not the 6 that s still counts.
  s.Buffer(8)[3] = 0;  // a NUL inside the counted bytes, before RefreshLength
  const StringValue copy(s);
  EXPECT_STREQ(copy.CStr(), "abc");
  EXPECT_EQ(copy.Length(), 3u);
}

TEST(StringValueUtility, TrimControlTailAndCharacters) {
  StringValue s("abc\r\t");
  s.TrimControlTail();
  EXPECT_STREQ(s.CStr(), "abc");
  EXPECT_EQ(s.Length(), 3u);

  // Bytes above 127 are text on both builds, also under control bytes.
  for (const char* text : {"abc\xe9", "Jos\xc3\xa9", "\xff", "\x80\x1f"}) {
    StringValue high(text);
    high.TrimControlTail();
    // The expected text is everything before the 0x1F byte, so only that control byte is trimmed,
    // never bytes above 127.
    const std::string kept = std::string(text).substr(0, strcspn(text, "\x1f"));
    EXPECT_EQ(high.CStr(), kept);
    EXPECT_EQ(high.Length(), kept.size());
  }

  EXPECT_EQ(CharAtIndex(0, "\xe9"), kHandheld ? 233 : -23);
  char text[] = "abc";
  // 0x1ff stored in a char keeps only its low byte 0xff, which reads back as -1 on the desktop.
  SetCharAtIndex(1, text, 0x1ff);
  EXPECT_EQ(CharAtIndex(1, text), kHandheld ? 255 : -1);
}

TEST(StringValueUtility, TextToNumberAndComparisons) {
  // Reading stops at the first byte that cannot continue a number, so "12abc" gives 12. Leading
  // spaces and an exponent are accepted.
  EXPECT_EQ(StringToNumber("12abc"), 12);
  EXPECT_EQ(StringToNumber("abc"), 0);
  EXPECT_EQ(StringToNumber(""), 0);
  EXPECT_EQ(StringToNumber("  -2.5e1"), -25);
  EXPECT_EQ(CompareStringNumber(StringValue("3"), 4), -1);
  EXPECT_EQ(CompareStringNumber(StringValue("5"), 4), 1);
  EXPECT_EQ(CompareStringNumber(StringValue("4.0"), 4), 0);
  // A text that reads as NaN compares as 0 against a number here, whereas the string operators
  // treat that pairing as unordered.
  EXPECT_EQ(CompareStringNumber(StringValue("nan"), 4), 0);
  EXPECT_LT(CompareText("abc", "abd"), 0);
}

TEST(StringValueMove, MovedFromValueStaysUsable) {
  StringValue a("moved");
  // The move leaves a empty but usable, and it can be assigned again afterwards.
  StringValue b(std::move(a));
  EXPECT_STREQ(b.CStr(), "moved");
  EXPECT_STREQ(a.CStr(), "");  // NOLINT: checking the moved-from state
  a = "again";
  EXPECT_STREQ(a.CStr(), "again");
}

}  // namespace
