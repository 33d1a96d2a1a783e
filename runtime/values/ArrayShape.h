// The shape shared by the language's numeric and string arrays: up to four
// dimension sizes, the strides derived from them and the element index of a
// subscript. Every subscript is bounds-checked; a failed check ends the
// program with the array error it calls for.
#pragma once

#include <cstdint>

#include "runtime/BuildSettings.h"

class ArrayShape {
 public:
  // Element count of an array dimensioned with these sizes: the first size
  // (0 below 1) times each further size (1 below 1), truncated. -1 when it
  // does not fit the storage a 32-bit capacity can describe.
  static int32_t ElementCount(Number s0, Number s1, Number s2, Number s3);
  // The capacity for n elements: the next multiple of 8 strictly above n.
  static int32_t CapacityFor(int32_t n) { return (n & ~7) + 8; }

  // Records the sizes as given (truncated) and derives the strides.
  void SetSizes(Number s0, Number s1, Number s2, Number s3);
  // Copies the sizes of another shape (already truncated).
  void SetSizes(const ArrayShape& other);
  void Clear();

  // Index of element (a, b, c, d) in storage of `capacity` elements; ends the
  // program with error 8 when the array has no first dimension and with
  // error 9 when a subscript lies outside its dimension or the storage.
  int32_t IndexOf(Number a, Number b, Number c, Number d, int32_t capacity) const;
  // The same test without ending the program: -1 when it fails.
  int32_t FindIndex(Number a, Number b, Number c, Number d, int32_t capacity) const;

  int32_t Size(int n) const { return sizes_[n]; }
  int32_t Stride(int n) const { return strides_[n]; }
  int32_t DimensionCount() const { return dimensionCount_; }
  // Elements covered by the sizes: size0 x max(1, size1) x ... .
  int32_t CoveredCount() const;
  // DimensionSize of the language: the size of dimension n, 0 for any other n.
  Number DimensionSize(Number n) const;

 private:
  int32_t strides_[4] = {1, 0, 0, 0};  // strides_[0] is always 1
  int32_t sizes_[4] = {0, 0, 0, 0};
  int32_t dimensionCount_ = -1;
};
