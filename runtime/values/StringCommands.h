// The language's string functions. Positions are byte offsets from 0; a
// search that finds nothing answers -1 (or a null pointer for the raw
// scans). None of them records a runtime error.
#pragma once

#include <cstdint>

#include "runtime/BuildSettings.h"
#include "runtime/values/StringArray.h"
#include "runtime/values/StringValue.h"

// Splits the text at any byte of the set into the array (one dimension) and
// answers the piece count. Runs of set bytes give no empty pieces.
Number SplitString(StringValue text, StringArray& pieces, const StringValue& set);

// ASCII letters only; bytes above 127 are never changed.
StringValue UpperCase(const StringValue& text);
StringValue LowerCase(const StringValue& text);

// Two upper-case hexadecimal digits per byte; a count below 1 gives "".
StringValue BytesToHex(const void* bytes, int32_t count);

// Every occurrence of the search text replaced, scanning left to right and
// never searching inside an inserted replacement. An empty search text
// leaves the text unchanged.
StringValue ReplaceAll(StringValue text, const StringValue& search, const StringValue& replacement);

Number StringLength(const StringValue& text);
// Byte length of the number's text.
Number NumberTextLength(Number value);

// At most count bytes from byte start; "" when nothing lies there.
StringValue MidString(const StringValue& text, Number start, Number count);

// Code of the first byte (signed on the desktop), 0 for the empty text.
Number CharCode(const StringValue& text);
// The one-byte text of the code's low byte; "" for a low byte of 0.
StringValue CharFromCode(Number code);

// The value in "%<width>.<decimals>f" form; the buffer grows to fit the
// text. Width and decimals are limited to +-4096 and 0..4096.
StringValue FormatNumber(Number width, Number decimals, Number value);

// strstr: the first occurrence, the text itself for an empty pattern, null
// when none.
const char* FindSubstring(const char* text, const char* pattern);
char* FindSubstring(char* text, const char* pattern);

// Offset of the first occurrence, -1 when absent, 0 for an empty pattern.
Number SubstringPosition(const char* text, const char* pattern);
Number SubstringPosition(const StringValue& text, const char* pattern);
Number SubstringPosition(const char* text, const StringValue& pattern);
Number SubstringPosition(const StringValue& text, const StringValue& pattern);

// The first byte of the text that is in the set; null when none is.
const char* FindDelimiter(const char* text, const char* set);
char* FindDelimiter(char* text, const char* set);
// The first byte of the text that is not in the set: the terminating NUL for
// an empty text, null when a non-empty text holds only set bytes.
const char* SkipDelimiters(const char* text, const char* set);
