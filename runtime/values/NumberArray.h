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
  Number& At(Number a, Number b = 0, Number c = 0, Number d = 0) {
    // Scripts index one or two dimensions far more than anything else. With
    // c and d 0 the shape's whole test comes down to the lines below, decided
    // inline; a failure leaves through a call that does not return, so a
    // loop of accesses keeps its values in registers. Three- and
    // four-dimensional subscripts go through the shape's test as it is.
    if (c == 0 && d == 0) {
      const int32_t size1 = shape_.Size(1);
      // A dimension that was not given (size 0) takes subscripts below 1;
      // subscript 0 passes in every dimension whose size is not negative.
      const bool fits = a >= 0 && a < shape_.Size(0) && b >= 0 && b < (size1 != 0 ? size1 : 1) &&
                        shape_.Size(2) >= 0 && shape_.Size(3) >= 0;
      if (fits) {
        const int64_t element = static_cast<int64_t>(static_cast<int32_t>(a)) +
                                static_cast<int64_t>(static_cast<int32_t>(b)) * shape_.Stride(1);
        if (element < capacity_) return data_[element];
      }
      RefuseSubscript(a, b);
    }
    return CheckedAt(a, b, c, d);
  }
  void CopyFrom(const NumberArray& other);
  Number DimensionSize(Number n) const { return shape_.DimensionSize(n); }

  const ArrayShape& Shape() const { return shape_; }
  int32_t Capacity() const { return capacity_; }
  bool UsesInlineStorage() const { return data_ == inline_; }
  bool HasStorage() const { return data_ != nullptr; }

 private:
  Number& CheckedAt(Number a, Number b, Number c, Number d);
  [[noreturn]] void RefuseSubscript(Number a, Number b) const;
  void ReleaseHeap();
  void SwapHeapBlocks(NumberArray& other);

  Number* data_ = nullptr;
  Number inline_[kInlineCapacity] = {};
  ArrayShape shape_;
  int32_t capacity_ = 0;
};
