/*
 * Tests the string commands built on StringValue and StringArray. They cover splitting by a set of
 * delimiter bytes, case changes, hex encoding, replacement and substrings. They also cover lengths
 * and character codes, number formatting, and the low-level scans that splitting relies on. Each
 * table row pairs its inputs with the exact expected text, and rows that differ between builds
 * choose by kHandheld. Fatal cases go through the FatalErrorTest probe and name the error the
 * program ends with.
 */
#include "runtime/values/StringCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/values/FatalErrorProbe.h"

namespace {

using SplitStringTest = FatalErrorTest;

TEST_F(SplitStringTest, PiecesBetweenRunsOfDelimiters) {
  const struct {
    const char* text;
    const char* set;
    std::vector<std::string> pieces;
  } cases[] = {
      {"a,b,,c", ",", {"a", "b", "c"}},
      {",a, b,", ", ", {"a", "b"}},
      {"", ",", {}},
      {",,,", ",", {}},
      {"abc", "", {"abc"}},
      {"one two\tthree", " \t", {"one", "two", "three"}},
      {"x\xe9y\xe9", "\xe9", {"x", "y"}},
  };
  for (const auto& c : cases) {
    StringArray pieces;
    // The array is dimensioned to 20 beforehand, yet afterwards DimensionSize equals the piece
    // count, so the split re-dimensions the array itself.
    pieces.Dimension(20);
    // The set is a set of single bytes: any run of them, leading or trailing, separates pieces
    // without making empty ones. An empty set splits nothing, so "abc" stays one piece.
    const Number count = SplitString(c.text, pieces, c.set);
    ASSERT_EQ(count, static_cast<Number>(c.pieces.size())) << c.text;
    EXPECT_EQ(pieces.DimensionSize(0), static_cast<Number>(c.pieces.size()));
    for (size_t i = 0; i < c.pieces.size(); ++i) EXPECT_EQ(std::string(pieces.At(i).CStr()), c.pieces[i]);
  }
}

TEST_F(SplitStringTest, DelimiterSetMayBeAnElementOfTheResultArray) {
  StringArray pieces;
  pieces.Dimension(3);
  pieces.At(0) = ";";
  pieces.At(1) = "a;b";
  // Both arguments live in the array the split empties and refills.
  EXPECT_EQ(SplitString(pieces.At(1), pieces, pieces.At(0)), 2);
  // These results require the split to read its text and its set before the array holding them is
  // emptied.
  EXPECT_STREQ(pieces.At(0).CStr(), "a");
  EXPECT_STREQ(pieces.At(1).CStr(), "b");
}

TEST_F(SplitStringTest, NoPiecesLeavesTheArrayUndimensioned) {
  StringArray pieces;
  // With zero pieces the array is left with no dimension at all, not one of size zero.
  SplitString(",,", pieces, ",");
  EXPECT_ENDS_WITH_ERROR(pieces.At(0), kErrorNotDimensioned);
}

TEST(StringCommands, CaseTouchesAsciiLettersOnly) {
  const StringValue mixed("Hello, W\xe9rld 09 [az] @AZ`{");
  // Only a-z and A-Z change. Bytes above 127 stay as they are, and so do the characters just
  // outside the letter ranges: '[', '@', '`' and '{'.
  EXPECT_STREQ(UpperCase(mixed).CStr(), "HELLO, W\xe9RLD 09 [AZ] @AZ`{");
  EXPECT_STREQ(LowerCase(mixed).CStr(), "hello, w\xe9rld 09 [az] @az`{");
  // The input value keeps its text; both commands return new values.
  EXPECT_STREQ(mixed.CStr(), "Hello, W\xe9rld 09 [az] @AZ`{");
}

TEST(StringCommands, BytesToHex) {
  const unsigned char bytes[] = {0x00, 0xAF, 0x10, 0xFF};
  // Each byte becomes two uppercase hex digits, and a count of zero or below gives the empty text.
  EXPECT_STREQ(BytesToHex(bytes, 2).CStr(), "00AF");
  EXPECT_STREQ(BytesToHex(bytes, 4).CStr(), "00AF10FF");
  EXPECT_STREQ(BytesToHex(bytes, 0).CStr(), "");
  EXPECT_STREQ(BytesToHex(bytes, -3).CStr(), "");
}

TEST(StringCommands, ReplaceAll) {
  const struct {
    const char *text, *search, *replacement, *result;
  } cases[] = {
      {"aaaa", "aa", "a", "aa"},     {"abab", "ab", "x", "xx"},   {"xabcy", "abc", "", "xy"},
      {"a", "a", "aa", "aa"},        {"abc", "z", "y", "abc"},    {"abc", "", "x", "abc"},
      {"a.b.c", ".", "::", "a::b::c"}, {"xyzxyz", "xyz", "abc", "abcabc"}, {"aaa", "aa", "bb", "bba"},
  };
  // Matches are taken left to right without overlap. "aaa" with "aa" replaces the first two bytes
  // and keeps the last, giving "bba". An empty search string changes nothing.
  for (const auto& c : cases)
    EXPECT_STREQ(ReplaceAll(c.text, c.search, c.replacement).CStr(), c.result)
        << c.text << " / " << c.search << " / " << c.replacement;
}

TEST(StringCommands, MidString) {
  const struct {
    Number start, count;
    const char* result;
  } cases[] = {
      {1, 3, "ell"}, {3, 10, "lo"}, {5, 1, ""},      {6, 1, ""},   {1.5, 2, "el"},
      {0, -1, "hello"},  // an end of -1 or below wraps to beyond the text
      {2, -3, "llo"},    {2, -2.5, ""},  // an end of -0.5 truncates to 0
      {0, -0.5, ""},
      {0, 0, ""},    {-1, 3, ""},   {0, 5, "hello"}, {4, 1, "o"},  {0, 1e12, "hello"},
  };
  // start is a 0-based byte index and is truncated, so 1.5 acts as 1. A start below zero, or at or
  // past the end, gives "".
  for (const auto& c : cases)
    EXPECT_STREQ(MidString("hello", c.start, c.count).CStr(), c.result) << c.start << ", " << c.count;
  EXPECT_STREQ(MidString("", 0, 3).CStr(), "");
}

TEST(StringCommands, LengthsAndCharacterCodes) {
  EXPECT_EQ(StringLength(StringValue()), 0);
  EXPECT_EQ(StringLength("hello"), 5);
  // 1/3 as text is "0.3333333433" (12 characters) on the handheld and "0.333333" (8 characters) on
  // the desktop, the same texts StringValue makes.
  EXPECT_EQ(NumberTextLength(Number(1.0 / 3)), kHandheld ? 12 : 8);
  EXPECT_EQ(NumberTextLength(-7), 2);

  EXPECT_EQ(CharCode(StringValue("")), 0);
  EXPECT_EQ(CharCode(StringValue("A")), 65);
  // The desktop reads the byte as signed, so 233 becomes 233 - 256 = -23. The handheld gives
  // 0..255.
  EXPECT_EQ(CharCode(StringValue("\xe9")), kHandheld ? 233 : -23);

  // The handheld keeps the low byte of the 16-bit value whatever the code's
  // size; the desktop gives "" outside -32768..32767.
  const struct {
    Number code;
    const char* desktop;
    const char* handheld;
  } codes[] = {
      {0, "", ""},        {65, "A", "A"},         {321, "A", "A"},      {-1, "\xff", "\xff"},
      {65.9, "A", "A"},   {32767, "\xff", "\xff"}, {32768, "", ""},      {-32768, "", ""},
      {-32769, "", "\xff"}, {65602, "", "B"},       {70000, "", "p"},     {-65471, "", "A"},
      {1e9, "", ""},      {256, "", ""},
  };
  // On the handheld, 65602 is 65536 + 66, whose low byte gives "B". 321 is 256 + 65 and gives "A"
  // on both builds. 256 alone gives "" because its low byte is 0, the same as code 0.
  for (const auto& c : codes)
    EXPECT_STREQ(CharFromCode(c.code).CStr(), kHandheld ? c.handheld : c.desktop) << c.code;
}

TEST(StringCommands, FormatNumber) {
  const struct {
    Number width, decimals, value;
    std::string text;
  } cases[] = {
      {8, 2, Number(3.14159), "    3.14"},
      {0, 0, Number(2.5), "2"},
      {-6, 1, Number(1.25), "1.2   "},
      {3, -4, Number(7.7), "  8"},  // negative decimals count as 0
      // Long texts that still fit the desktop's first reserve come out whole.
      {1000, 0, 1, std::string(999, ' ') + "1"},
      {-700, 1, Number(2.5), "2.5" + std::string(697, ' ')},
      {0, 900, Number(0.5), "0.5" + std::string(899, '0')},
  };
  // A positive width right-aligns the text and a negative one left-aligns it in that many columns;
  // a width of 0 adds no padding.
  for (const auto& c : cases)
    EXPECT_EQ(std::string(FormatNumber(c.width, c.decimals, c.value).CStr()), c.text)
        << c.width << " " << c.decimals << " " << c.value;
  // Widths and values far beyond the buffer stay inside it.
  const StringValue wide = FormatNumber(1e9, 3, 1);
  // A width of 1e9 is cut to 4096 characters, and the length stays below the capacity so the
  // terminating NUL still fits.
  EXPECT_EQ(wide.Length(), 4096u);
  EXPECT_LT(wide.Length(), wide.Capacity());
  const StringValue huge = FormatNumber(0, 1e6, Number(3e38));
  EXPECT_LT(huge.Length(), huge.Capacity());
  // 3e38 has 39 digits before the point, so the point sits at index 39 even though a million
  // decimals were asked for.
  EXPECT_EQ(std::string(huge.CStr()).find('.'), 39u);
}

TEST(StringCommands, SearchesAndScans) {
  EXPECT_EQ(SubstringPosition("hello", "l"), 2);
  EXPECT_EQ(SubstringPosition("hello", "z"), -1);
  EXPECT_EQ(SubstringPosition("hello", ""), 0);
  EXPECT_EQ(SubstringPosition(StringValue("hello"), StringValue("lo")), 3);
  EXPECT_EQ(SubstringPosition(StringValue("hello"), "he"), 0);
  EXPECT_EQ(SubstringPosition("hello", StringValue("o")), 4);

  const char* text = "  ,x,y";
  // An empty needle matches at the very start of the text.
  EXPECT_EQ(FindSubstring(text, ""), text);
  EXPECT_EQ(FindDelimiter(text, ","), text + 2);
  EXPECT_EQ(FindDelimiter(text, ";"), nullptr);
  // An empty delimiter set finds nothing, while SkipDelimiters with the same set skips nothing and
  // returns the text itself.
  EXPECT_EQ(FindDelimiter(text, ""), nullptr);
  EXPECT_EQ(SkipDelimiters(text, " ,"), text + 3);
  EXPECT_EQ(SkipDelimiters(text, ""), text);
  // A text made only of delimiters gives nullptr, but the empty text comes back as itself, not as
  // null.
  EXPECT_EQ(SkipDelimiters(" ,", " ,"), nullptr);
  const char* empty = "";
  EXPECT_EQ(SkipDelimiters(empty, ","), empty);
}

}  // namespace
