#include "runtime/values/ArrayShape.h"

#include <cmath>
#include <limits>

#include "runtime/core/EndProgram.h"
#include "runtime/core/NumberConvert.h"
#include "runtime/core/RuntimeErrorState.h"

namespace {

// Largest element count whose capacity (next multiple of 8 above it) still
// fits a 32-bit signed integer.
constexpr int32_t kMaxElementCount = std::numeric_limits<int32_t>::max() - 8;

// A subscript passes when it is not negative and below the size; a
// dimension that was not given (size 0) only takes subscripts that truncate
// to 0. The tests compare the values themselves, before truncation.
bool SubscriptFits(Number index, int32_t size, bool given) {
  if (!(index >= 0)) return false;  // negative or NaN
  if (given) return index < static_cast<Number>(size);
  return index < 1;
}

}  // namespace

int32_t ArrayShape::ElementCount(Number s0, Number s1, Number s2, Number s3) {
  // NaN sizes count as not given.
  const double first = s0 >= 1 ? static_cast<double>(s0) : 0.0;
  auto factor = [](Number s) { return s >= 1 ? static_cast<double>(s) : 1.0; };
  const double n = first * factor(s1) * factor(s2) * factor(s3);
  if (n > static_cast<double>(kMaxElementCount)) return -1;
  return ToInt(n);
}

void ArrayShape::SetSizes(Number s0, Number s1, Number s2, Number s3) {
  dimensionCount_ = s3 != 0 ? 4 : s2 != 0 ? 3 : s1 != 0 ? 2 : 1;
  sizes_[0] = s0 >= 1 ? ToInt(s0) : 0;
  sizes_[1] = ToInt(s1);
  sizes_[2] = ToInt(s2);
  sizes_[3] = ToInt(s3);
  // Products of sizes that passed ElementCount fit; a negative or missing
  // size makes its dimension refuse every subscript, so its stride is unused.
  strides_[1] = sizes_[0];
  strides_[2] = SaturatingCast<int32_t>(static_cast<double>(strides_[1]) * sizes_[1]);
  strides_[3] = SaturatingCast<int32_t>(static_cast<double>(strides_[2]) * sizes_[2]);
}

void ArrayShape::SetSizes(const ArrayShape& other) { *this = other; }

void ArrayShape::Clear() { *this = ArrayShape(); }

int32_t ArrayShape::FindIndex(Number a, Number b, Number c, Number d, int32_t capacity) const {
  const Number index[4] = {a, b, c, d};
  int64_t element = 0;
  for (int n = 0; n < 4; ++n) {
    if (!SubscriptFits(index[n], sizes_[n], n == 0 || sizes_[n] != 0)) return -1;
    element += static_cast<int64_t>(ToInt(index[n])) * strides_[n];
  }
  // Partly given shapes (a size of 0 between given ones) can alias elements
  // but must never leave the storage.
  if (!InRange(element, capacity)) return -1;
  return static_cast<int32_t>(element);
}

int32_t ArrayShape::IndexOf(Number a, Number b, Number c, Number d, int32_t capacity) const {
  if (sizes_[0] == 0) EndProgramWithError(kErrorNotDimensioned);
  const int32_t element = FindIndex(a, b, c, d, capacity);
  if (element < 0) EndProgramWithError(kErrorIndexOutOfBounds);
  return element;
}

int32_t ArrayShape::CoveredCount() const {
  double n = sizes_[0];
  for (int k = 1; k < 4; ++k) n *= sizes_[k] >= 1 ? sizes_[k] : 1;
  return SaturatingCast<int32_t>(n);
}

Number ArrayShape::DimensionSize(Number n) const {
  const int32_t k = ToInt(n);
  return InRange(k, 4) ? static_cast<Number>(sizes_[k]) : 0;
}
