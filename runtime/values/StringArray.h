// The language's string array of one to four dimensions: the shape and the
// bounds checks of NumberArray over a heap block of StringValues.
#pragma once

#include <cstdint>

#include "runtime/BuildSettings.h"
#include "runtime/values/ArrayShape.h"
#include "runtime/values/StringValue.h"

class StringArray {
 public:
  StringArray() = default;
  ~StringArray();
  StringArray(const StringArray&) = delete;
  StringArray& operator=(const StringArray&) = delete;

  // (Re)dimensions; every element becomes the empty text. Error 7 ends the
  // program when no storage can be had for the sizes.
  void Dimension(Number s0, Number s1 = 0, Number s2 = 0, Number s3 = 0);
  // The element at the subscripts; error 8 or 9 ends the program.
  StringValue& At(Number a, Number b = 0, Number c = 0, Number d = 0);
  Number DimensionSize(Number n) const { return shape_.DimensionSize(n); }

  const ArrayShape& Shape() const { return shape_; }
  int32_t Capacity() const { return capacity_; }

 private:
  StringValue* data_ = nullptr;
  ArrayShape shape_;
  int32_t capacity_ = 0;
};
