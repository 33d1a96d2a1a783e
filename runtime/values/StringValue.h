// The language's string: an owned, NUL-terminated byte buffer with a capacity
// and a length. Copies are deep; a value passed by value is the callee's own.
#pragma once

#include <cstdint>
#include <cstring>

#include "runtime/BuildSettings.h"

class StringValue {
 public:
  StringValue();
  StringValue(const char* text);  // NOLINT: the language converts text implicitly
  StringValue(const StringValue& other);
  StringValue(StringValue&& other) noexcept;
  explicit StringValue(int32_t value);
  explicit StringValue(float value);
  explicit StringValue(double value);
  ~StringValue();

  StringValue& Assign(const char* text);
  StringValue& Assign(const StringValue& other);
  StringValue& Assign(int32_t value);
  StringValue& Assign(float value);
  StringValue& Assign(double value);
  // Replaces the buffer by one of exactly strlen(text) + 1 bytes.
  StringValue& AssignExact(const char* text);
  StringValue& SetText(const char* text) { return Assign(text); }
  // The low byte of each UTF-16 unit of a NUL-terminated text, in order.
  // Only the handheld build defines it (its command line is UTF-16).
  StringValue& AssignWide(const char16_t* text);

  StringValue& operator=(const StringValue& other) { return Assign(other); }
  StringValue& operator=(StringValue&& other) noexcept;
  StringValue& operator=(const char* text) { return Assign(text); }
  StringValue& operator=(int32_t value) { return Assign(value); }
  StringValue& operator=(float value) { return Assign(value); }
  StringValue& operator=(double value) { return Assign(value); }

  // Inline so that the length of a literal is known at compile time.
  StringValue& Append(const char* text) {
    AppendBytes(text, static_cast<uint32_t>(strlen(text)));
    return *this;
  }
  StringValue& Append(const StringValue& other);
  StringValue& Append(int32_t value);
  StringValue& Append(float value);
  StringValue& Append(double value);
  template <typename T>
  StringValue& operator+=(const T& value) {
    return Append(value);
  }

  const char* CStr() const { return data_ != nullptr ? data_ : ""; }
  uint32_t Length() const { return length_; }
  uint32_t Capacity() const { return capacity_; }

  // Makes room for n bytes plus the NUL and hands out the buffer; the caller
  // writes the text and then calls RefreshLength.
  char* Buffer(uint32_t n);
  uint32_t RefreshLength();
  void TruncateAt(uint32_t position);
  // Cuts control bytes (0..31) off the end; bytes 128..255 stay.
  void TrimControlTail();

  // Grows the buffer by the build's growth rule when n does not fit. A size
  // that no buffer can hold, or memory running out, ends the program with
  // the out-of-memory error.
  void Reserve(uint32_t n);

 private:
  // The common case, room left in the buffer, stays inline; memmove copes
  // with bytes from the buffer itself, which does not move here.
  void AppendBytes(const char* bytes, uint32_t count) {
    // Fields read once into locals: the byte stores could alias them.
    char* const data = data_;
    const uint32_t length = length_;
    if (count < capacity_ - length) {
      memmove(data + length, bytes, count);
      data[length + count] = 0;
      length_ = length + count;
    } else {
      AppendGrowing(bytes, count);
    }
  }
  void AppendGrowing(const char* bytes, uint32_t count);
  void AssignBytes(const char* bytes, uint32_t count);
  void WriteNumber(double value);
  void WriteNumber(int32_t value);

  char* data_;
  uint32_t capacity_;
  uint32_t length_;
};

// The number strtod reads at the start of the text; 0 when none starts there.
Number StringToNumber(const char* text);
Number StringToNumber(const StringValue& text);

// Byte at an index as a character code (signed on the desktop).
int32_t CharAtIndex(int32_t index, const char* text);
void SetCharAtIndex(int32_t index, char* text, int32_t code);
int32_t CompareText(const char* a, const char* b);
// -1, 0 or 1 comparing the text's number value with the number; 0 for NaN.
int32_t CompareStringNumber(const StringValue& text, Number number);
