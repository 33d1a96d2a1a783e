#include "runtime/values/NumberArray.h"

#include <algorithm>
#include <new>
#include <utility>

#include "runtime/core/EndProgram.h"
#include "runtime/core/NumberConvert.h"
#include "runtime/core/RuntimeErrorState.h"

NumberArray::~NumberArray() { ReleaseHeap(); }

void NumberArray::ReleaseHeap() {
  if (data_ != inline_) delete[] data_;
  data_ = nullptr;
  capacity_ = 0;
}

void NumberArray::Dimension(Number s0, Number s1, Number s2, Number s3) {
  const int32_t n = ArrayShape::ElementCount(s0, s1, s2, s3);
  if (n < 0) {
    // Sizes whose product no storage can hold.
    ReleaseHeap();
    shape_.Clear();
    EndProgramWithError(kErrorOutOfRange);
  }
  const int32_t capacity = ArrayShape::CapacityFor(n);
  if (capacity_ < capacity || !(s0 >= 1)) {
    ReleaseHeap();
    data_ = capacity <= kInlineCapacity ? inline_ : new (std::nothrow) Number[capacity];
    if (data_ == nullptr) {
      shape_.Clear();
      EndProgramWithError(kErrorOutOfRange);
    }
    capacity_ = capacity;
  }
  std::fill(data_, data_ + capacity_, Number(0));
  shape_.SetSizes(s0, s1, s2, s3);
}

Number& NumberArray::CheckedAt(Number a, Number b, Number c, Number d) {
  return data_[shape_.IndexOf(a, b, c, d, capacity_)];
}

void NumberArray::RefuseSubscript(Number a, Number b) const {
  // The shape's test picks error 8 or 9 and ends the program; it refuses
  // everything At refused, so the last line is only a backstop.
  shape_.IndexOf(a, b, 0, 0, capacity_);
  EndProgramWithError(kErrorIndexOutOfBounds);
}

void NumberArray::CopyFrom(const NumberArray& other) {
  if (&other == this) return;
  const ArrayShape& from = other.shape_;
  Dimension(from.Size(0), from.Size(1), from.Size(2), from.Size(3));
  const int32_t count = std::min({from.CoveredCount(), capacity_, other.capacity_});
  if (count > 0) std::copy(other.data_, other.data_ + count, data_);
}

void NumberArray::SwapHeapBlocks(NumberArray& other) {
  std::swap(data_, other.data_);
  std::swap(capacity_, other.capacity_);
  std::swap(shape_, other.shape_);
}

void NumberArray::Redimension(Number s0, Number s1, Number s2, Number s3) {
  NumberArray resized;
  resized.Dimension(s0, s1, s2, s3);
  // An array never dimensioned has nothing to keep.
  if (shape_.Size(0) > 0) {
    // Each range is the smaller of the two sizes; a range of 0 keeps only
    // subscript 0 of that dimension.
    int32_t range[4];
    for (int k = 0; k < 4; ++k) range[k] = std::max(1, std::min(resized.shape_.Size(k), shape_.Size(k)));
    for (int32_t l = 0; l < range[3]; ++l)
      for (int32_t k = 0; k < range[2]; ++k)
        for (int32_t j = 0; j < range[1]; ++j)
          for (int32_t i = 0; i < range[0]; ++i) {
            const int32_t from = shape_.FindIndex(i, j, k, l, capacity_);
            const int32_t to = resized.shape_.FindIndex(i, j, k, l, resized.capacity_);
            if (from >= 0 && to >= 0) resized.data_[to] = data_[from];
          }
  }
  if (UsesInlineStorage() || resized.UsesInlineStorage())
    CopyFrom(resized);
  else
    SwapHeapBlocks(resized);
}
