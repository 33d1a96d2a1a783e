#include "runtime/values/StringCommands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "runtime/core/NumberConvert.h"
#include "runtime/values/NumberText.h"

namespace {

// The bytes of a delimiter set, looked up by value; NUL is never a member.
class ByteSet {
 public:
  explicit ByteSet(const char* set) {
    for (; *set != 0; ++set) member_[static_cast<unsigned char>(*set)] = true;
  }
  bool Has(char byte) const { return member_[static_cast<unsigned char>(byte)]; }

 private:
  bool member_[256] = {};
};

const char* FindMember(const char* text, const ByteSet& set) {
  for (; *text != 0; ++text)
    if (set.Has(*text)) return text;
  return nullptr;
}

const char* SkipMembers(const char* text, const ByteSet& set) {
  if (*text == 0) return text;
  for (; *text != 0; ++text)
    if (!set.Has(*text)) return text;
  return nullptr;
}

// A copy of the text with every byte in [from, from + 25] moved by delta.
StringValue ShiftLetters(const StringValue& text, char from, int delta) {
  StringValue result(text);
  char* bytes = result.Buffer(result.Length());
  for (char* p = bytes; *p != 0; ++p)
    if (*p >= from && *p <= from + 25) *p = static_cast<char>(*p + delta);
  return result;
}

// Calls piece(start, end) for each piece of the text in order, where end is
// the set byte that closes the piece, or null when the piece runs to the end
// of the text; answers the piece count. The scans resume after end, so the
// callback may overwrite that byte.
template <typename PieceFn>
int32_t ForEachPiece(char* text, const ByteSet& set, PieceFn&& piece) {
  int32_t count = 0;
  for (char* p = text;;) {
    const char* start = SkipMembers(p, set);
    if (start == nullptr || *start == 0) return count;  // only set bytes remain
    p += start - p;  // the same position, writable
    const char* found = FindMember(p, set);
    char* end = found == nullptr ? nullptr : p + (found - p);
    piece(p, end);
    ++count;
    if (end == nullptr) return count;
    p = end + 1;
  }
}

// Largest width and decimal count FormatNumber passes on.
constexpr int32_t kFormatLimit = 4096;

}  // namespace

Number SplitString(StringValue text, StringArray& pieces, const StringValue& set) {
  // Read before the array is emptied: the set may be one of its elements.
  const ByteSet delimiters(set.CStr());
  pieces.Dimension(0);
  // Counting first sizes the array once; the pieces then go straight into
  // it instead of through a list that grows (and copies) step by step.
  char* bytes = text.Buffer(text.Length());
  const int32_t count = ForEachPiece(bytes, delimiters, [](char*, char*) {});
  pieces.Dimension(count);
  if (count == 0) return 0;
  // One dimension: element i follows element 0 directly.
  StringValue* element = &pieces.At(0);
  ForEachPiece(bytes, delimiters, [&](char* start, char* end) {
    if (end != nullptr) *end = 0;  // ends the piece, in our own copy
    *element++ = start;
  });
  return static_cast<Number>(count);
}

StringValue UpperCase(const StringValue& text) { return ShiftLetters(text, 'a', -32); }
StringValue LowerCase(const StringValue& text) { return ShiftLetters(text, 'A', 32); }

StringValue BytesToHex(const void* bytes, int32_t count) {
  static const char kDigits[] = "0123456789ABCDEF";
  StringValue result;
  if (count < 1) return result;
  const uint32_t length = 2u * static_cast<uint32_t>(count);
  char* out = result.Buffer(length);
  const unsigned char* in = static_cast<const unsigned char*>(bytes);
  for (int32_t i = 0; i < count; ++i) {
    out[2 * i] = kDigits[in[i] >> 4];
    out[2 * i + 1] = kDigits[in[i] & 15];
  }
  out[length] = 0;
  result.RefreshLength();
  return result;
}

StringValue ReplaceAll(StringValue text, const StringValue& search, const StringValue& replacement) {
  const std::string_view pattern(search.CStr(), search.Length());
  if (pattern.empty()) return text;
  // Our own copy of the text, scanned with known lengths.
  char* rest = text.Buffer(text.Length());
  const char* const end = rest + strlen(rest);
  auto next = [&]() -> char* {
    const size_t at = std::string_view(rest, static_cast<size_t>(end - rest)).find(pattern);
    return at == std::string_view::npos ? nullptr : rest + at;
  };
  char* hit = next();
  if (hit == nullptr) return text;
  if (replacement.Length() == pattern.size()) {
    // Same length: each occurrence is overwritten where it stands.
    for (; hit != nullptr; hit = next()) {
      memcpy(hit, replacement.CStr(), pattern.size());
      rest = hit + pattern.size();
    }
    return text;
  }
  // Searching on after each inserted replacement is the same as one scan of
  // the original text, so the result is built in a single pass over it.
  StringValue result;
  for (; hit != nullptr; hit = next()) {
    *hit = 0;  // ends the piece before the occurrence
    result.Append(rest);
    result.Append(replacement);
    rest = hit + pattern.size();
  }
  result.Append(rest);
  return result;
}

Number StringLength(const StringValue& text) { return static_cast<Number>(text.Length()); }

Number NumberTextLength(Number value) {
  char text[kNumberTextMax];
  return static_cast<Number>(NumberToText(static_cast<double>(value), text));
}

StringValue MidString(const StringValue& text, Number start, Number count) {
  const Number length = static_cast<Number>(text.Length());
  const Number end = start + count;
  // The end is truncated and taken as unsigned: one of -1 or below wraps to
  // beyond the text, while one in (-1, 0) truncates to 0.
  if (end <= -1 || static_cast<Number>(ToUint(end)) > length) count = length - start;
  StringValue result;
  if (!(count > 0) || start > length || start < 0) return result;
  const uint32_t first = ToUint(start);
  const uint32_t taken = std::min(ToUint(count), text.Length() - std::min(first, text.Length()));
  result.Assign(text.CStr() + first);
  result.TruncateAt(taken);
  return result;
}

Number CharCode(const StringValue& text) { return static_cast<Number>(CharCode(text.CStr()[0])); }

StringValue CharFromCode(Number code) {
  int32_t code16;
  if constexpr (kHandheld) {
    // The 16-bit value keeps the low bits of the whole number.
    code16 = ToInt(code);
  } else {
    // Outside the 16-bit range the desktop's conversion yields -32768,
    // whose low byte is 0: the empty text.
    const int32_t whole = ToInt(code);
    code16 = (code != code || code <= -32769 || code >= 32768) ? -32768 : whole;
  }
  const char text[2] = {static_cast<char>(code16 & 0xff), 0};
  return StringValue(text);
}

StringValue FormatNumber(Number width, Number decimals, Number value) {
  // Every text that fits the first 512-byte reserve comes out as given; only
  // absurd widths and decimals are held at a bound, so the text stays small.
  const int32_t w = std::clamp(ToInt(width), -kFormatLimit, kFormatLimit);
  const int32_t d = std::clamp(ToInt(decimals), 0, kFormatLimit);
  char format[32];
  snprintf(format, sizeof format, "%%%d.%df", w, d);
  StringValue result;
  char* out = result.Buffer(512);
  const int needed = snprintf(out, result.Capacity(), format, static_cast<double>(value));
  if (needed >= static_cast<int>(result.Capacity()))
    snprintf(result.Buffer(static_cast<uint32_t>(needed)), static_cast<size_t>(needed) + 1, format,
             static_cast<double>(value));
  result.RefreshLength();
  return result;
}

const char* FindSubstring(const char* text, const char* pattern) { return strstr(text, pattern); }
char* FindSubstring(char* text, const char* pattern) { return strstr(text, pattern); }

Number SubstringPosition(const char* text, const char* pattern) {
  const char* hit = FindSubstring(text, pattern);
  return hit == nullptr ? Number(-1) : static_cast<Number>(hit - text);
}
Number SubstringPosition(const StringValue& text, const char* pattern) {
  return SubstringPosition(text.CStr(), pattern);
}
Number SubstringPosition(const char* text, const StringValue& pattern) {
  return SubstringPosition(text, pattern.CStr());
}
Number SubstringPosition(const StringValue& text, const StringValue& pattern) {
  return SubstringPosition(text.CStr(), pattern.CStr());
}

const char* FindDelimiter(const char* text, const char* set) { return FindMember(text, ByteSet(set)); }
char* FindDelimiter(char* text, const char* set) {
  return const_cast<char*>(FindDelimiter(static_cast<const char*>(text), set));
}

const char* SkipDelimiters(const char* text, const char* set) { return SkipMembers(text, ByteSet(set)); }
