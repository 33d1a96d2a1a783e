#include "runtime/values/StringCommands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "runtime/values/NumberConvert.h"
#include "runtime/values/NumberText.h"
#include "runtime/values/StringList.h"

namespace {

bool InSet(char byte, const char* set) { return byte != 0 && strchr(set, byte) != nullptr; }

// A copy of the text with every byte in [from, from + 25] moved by delta.
StringValue ShiftLetters(const StringValue& text, char from, int delta) {
  StringValue result(text);
  char* bytes = result.Buffer(result.Length());
  for (char* p = bytes; *p != 0; ++p)
    if (*p >= from && *p <= from + 25) *p = static_cast<char>(*p + delta);
  return result;
}

}  // namespace

Number SplitString(StringValue text, StringArray& pieces, const StringValue& set) {
  pieces.Dimension(0);
  StringList found;
  char* p = text.Buffer(text.Length());
  while (true) {
    const char* start = SkipDelimiters(p, set.CStr());
    if (start == nullptr || *start == 0) break;  // only set bytes remain
    p += start - p;  // the same position, writable
    char* end = FindDelimiter(p, set.CStr());
    if (end == nullptr) {
      found.Push(p);
      break;
    }
    *end = 0;
    found.Push(p);
    p = end + 1;
  }
  pieces.Dimension(found.Count());
  for (int32_t i = 0; i < found.Count(); ++i) pieces.At(i) = found[i];
  return static_cast<Number>(found.Count());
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
  // Searching on after each inserted replacement is the same as one scan of
  // the original text, so the result is built in a single pass.
  if (search.Length() == 0) return text;
  char* rest = text.Buffer(text.Length());
  char* hit = FindSubstring(rest, search.CStr());
  if (hit == nullptr) return text;
  StringValue result;
  while (hit != nullptr) {
    *hit = 0;  // ends the piece before the occurrence, in our own copy
    result.Append(rest);
    result.Append(replacement);
    rest = hit + search.Length();
    hit = FindSubstring(rest, search.CStr());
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
  // A negative end counts as beyond the text.
  if (end < 0 || static_cast<Number>(ToUint(end)) > length) count = length - start;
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
    code16 = SaturatingCast<int16_t>(code);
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
  const int32_t w = std::clamp(ToInt(width), -512, 512);
  const int32_t d = std::clamp(ToInt(decimals), 0, 512);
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

const char* FindDelimiter(const char* text, const char* set) {
  for (; *text != 0; ++text)
    if (InSet(*text, set)) return text;
  return nullptr;
}
char* FindDelimiter(char* text, const char* set) {
  return const_cast<char*>(FindDelimiter(static_cast<const char*>(text), set));
}

const char* SkipDelimiters(const char* text, const char* set) {
  if (*text == 0) return text;
  for (; *text != 0; ++text)
    if (!InSet(*text, set)) return text;
  return nullptr;
}
