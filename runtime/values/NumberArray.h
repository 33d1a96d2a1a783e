// The language's numeric array of one to four dimensions. Up to 16 elements
// live inside the object; larger arrays own a heap block. Every access is
// bounds-checked and a failed check ends the program with a runtime error.
#pragma once

#include <cstdint>

#include "runtime/BuildSettings.h"
#include "runtime/values/ArrayShape.h"

class NumberArray {
 public:
  static constexpr int32_t kInlineCapacity = 16;

  NumberArray() = default;
  ~NumberArray();
  // The storage may point into the object itself: copies go through CopyFrom.
  NumberArray(const NumberArray&) = delete;
  NumberArray& operator=(const NumberArray&) = delete;

  // (Re)dimensions and zeroes the whole storage. Sizes below 1 leave a
  // dimension out; a first size below 1 empties the array. Ends the program
  // with error 7 when no storage can be had for the sizes.
  void Dimension(Number s0, Number s1 = 0, Number s2 = 0, Number s3 = 0);
  // New sizes, keeping the elements whose subscripts lie in both shapes.
  void Redimension(Number s0, Number s1 = 0, Number s2 = 0, Number s3 = 0);
  // The element at the subscripts; error 8 or 9 ends the program.
  Number& At(Number a, Number b = 0, Number c = 0, Number d = 0);
  void CopyFrom(const NumberArray& other);
  Number DimensionSize(Number n) const { return shape_.DimensionSize(n); }

  const ArrayShape& Shape() const { return shape_; }
  int32_t Capacity() const { return capacity_; }
  bool UsesInlineStorage() const { return data_ == inline_; }
  bool HasStorage() const { return data_ != nullptr; }

 private:
  void ReleaseHeap();
  void SwapHeapBlocks(NumberArray& other);

  Number* data_ = nullptr;
  Number inline_[kInlineCapacity] = {};
  ArrayShape shape_;
  int32_t capacity_ = 0;
};
