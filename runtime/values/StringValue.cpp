#include "runtime/values/StringValue.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "runtime/core/EndProgram.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/values/NumberText.h"

namespace {

constexpr uint32_t GrownCapacity(uint32_t n) {
  return (n & ~(kStringGrowthStep - 1)) + kStringGrowthStep;
}

// Where a text lies inside a buffer, so that it can be found again after the
// buffer moves; -1 when it lies outside.
int64_t OffsetInside(const char* text, const char* buffer, uint32_t capacity) {
  if (buffer == nullptr || text < buffer || text >= buffer + capacity) return -1;
  return text - buffer;
}

// The largest request the growth rule can round up without the 32-bit
// capacity wrapping to 0.
constexpr uint32_t kLargestRequest = UINT32_MAX - kStringGrowthStep;

// Buffers live in malloc storage so that growing can use realloc, which
// usually extends a block in place: appending byte by byte then costs no
// copy of the text at each 512-byte step. When memory runs out the program
// ends with the out-of-memory error; the old buffer stays valid for the
// exit handlers.
char* ResizeBuffer(char* buffer, size_t size) {
  char* resized = static_cast<char*>(realloc(buffer, size));
  if (resized == nullptr) EndProgramWithError(kErrorOutOfRange);
  return resized;
}

}  // namespace

StringValue::StringValue() : data_(ResizeBuffer(nullptr, 4)), capacity_(4), length_(0) { data_[0] = 0; }

StringValue::StringValue(const char* text) : data_(nullptr), capacity_(0), length_(0) {
  AssignBytes(text, static_cast<uint32_t>(strlen(text)));
}

StringValue::StringValue(const StringValue& other) : data_(nullptr), capacity_(0), length_(0) {
  // A copy stops early at a NUL inside the source's counted bytes.
  AssignBytes(other.CStr(), static_cast<uint32_t>(strnlen(other.CStr(), other.length_)));
}

StringValue::StringValue(StringValue&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      length_(std::exchange(other.length_, 0)) {}

StringValue::StringValue(int32_t value) : data_(nullptr), capacity_(0), length_(0) {
  WriteNumber(value);
}
StringValue::StringValue(float value) : data_(nullptr), capacity_(0), length_(0) {
  WriteNumber(static_cast<double>(value));
}
StringValue::StringValue(double value) : data_(nullptr), capacity_(0), length_(0) {
  WriteNumber(value);
}

StringValue::~StringValue() {
  free(data_);
  data_ = nullptr;
  capacity_ = 0;
  length_ = 0;
}

StringValue& StringValue::operator=(StringValue&& other) noexcept {
  if (this != &other) {
    free(data_);
    data_ = std::exchange(other.data_, nullptr);
    capacity_ = std::exchange(other.capacity_, 0);
    length_ = std::exchange(other.length_, 0);
  }
  return *this;
}

void StringValue::Reserve(uint32_t n) {
  if (n < capacity_) return;
  // No buffer can hold such a text; rounded up it would wrap to nothing.
  if (n > kLargestRequest) EndProgramWithError(kErrorOutOfRange);
  const uint32_t capacity = GrownCapacity(n);
  // realloc keeps the old text, NUL included; a first buffer is left for
  // the caller to fill.
  data_ = ResizeBuffer(data_, capacity);
  capacity_ = capacity;
}

void StringValue::AssignBytes(const char* bytes, uint32_t count) {
  const int64_t offset = OffsetInside(bytes, data_, capacity_);
  Reserve(count);
  if (offset >= 0) bytes = data_ + offset;
  memmove(data_, bytes, count);
  data_[count] = 0;
  length_ = count;
}

void StringValue::AppendGrowing(const char* bytes, uint32_t count) {
  const int64_t offset = OffsetInside(bytes, data_, capacity_);
  const uint32_t old = length_;
  // A total beyond 32 bits asks for the largest size, which Reserve refuses.
  const uint64_t total = uint64_t{old} + count;
  Reserve(total > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(total));
  if (offset >= 0) bytes = data_ + offset;
  memmove(data_ + old, bytes, count);
  length_ = old + count;
  data_[length_] = 0;
}

void StringValue::WriteNumber(double value) {
  Reserve(kNumberTextMax);
  length_ = static_cast<uint32_t>(NumberToText(value, data_));
}

void StringValue::WriteNumber(int32_t value) {
  Reserve(kNumberTextMax);
  length_ = static_cast<uint32_t>(IntToDecimal(value, data_));
}

StringValue& StringValue::Assign(const char* text) {
  AssignBytes(text, static_cast<uint32_t>(strlen(text)));
  return *this;
}

StringValue& StringValue::Assign(const StringValue& other) {
  if (this != &other) AssignBytes(other.CStr(), other.length_);
  return *this;
}

StringValue& StringValue::Assign(int32_t value) {
  WriteNumber(value);
  return *this;
}
StringValue& StringValue::Assign(float value) {
  WriteNumber(static_cast<double>(value));
  return *this;
}
StringValue& StringValue::Assign(double value) {
  WriteNumber(value);
  return *this;
}

StringValue& StringValue::AssignExact(const char* text) {
  const size_t count = strlen(text);
  char* buffer = ResizeBuffer(nullptr, count + 1);
  memcpy(buffer, text, count + 1);
  free(data_);
  data_ = buffer;
  capacity_ = static_cast<uint32_t>(count + 1);
  length_ = static_cast<uint32_t>(count);
  return *this;
}

StringValue& StringValue::Append(const StringValue& other) {
  AppendBytes(other.CStr(), other.length_);
  return *this;
}

StringValue& StringValue::Append(int32_t value) {
  char text[kNumberTextMax];
  AppendBytes(text, static_cast<uint32_t>(IntToDecimal(value, text)));
  return *this;
}
StringValue& StringValue::Append(float value) { return Append(static_cast<double>(value)); }
StringValue& StringValue::Append(double value) {
  char text[kNumberTextMax];
  AppendBytes(text, static_cast<uint32_t>(NumberToText(value, text)));
  return *this;
}

char* StringValue::Buffer(uint32_t n) {
  Reserve(n);
  return data_;
}

uint32_t StringValue::RefreshLength() {
  length_ = static_cast<uint32_t>(strlen(data_));
  return length_;
}

void StringValue::TruncateAt(uint32_t position) {
  if (position >= capacity_) return;
  data_[position] = 0;
  RefreshLength();
}

void StringValue::TrimControlTail() {
  if (data_ == nullptr) return;
  uint32_t end = length_;
  // Compared unsigned on both builds: bytes 128..255 end texts in UTF-8 or
  // Latin-1 (an accented letter) and are never control bytes.
  while (end > 0 && static_cast<unsigned char>(data_[end - 1]) <= 31) data_[--end] = 0;
  length_ = end;
}

Number StringToNumber(const char* text) { return static_cast<Number>(strtod(text, nullptr)); }
Number StringToNumber(const StringValue& text) { return StringToNumber(text.CStr()); }

int32_t CharAtIndex(int32_t index, const char* text) { return CharCode(text[index]); }

void SetCharAtIndex(int32_t index, char* text, int32_t code) {
  text[index] = static_cast<char>(code & 0xff);
}

int32_t CompareText(const char* a, const char* b) { return strcmp(a, b); }

int32_t CompareStringNumber(const StringValue& text, Number number) {
  const Number value = StringToNumber(text);
  if (value < number) return -1;
  if (value > number) return 1;
  return 0;
}
