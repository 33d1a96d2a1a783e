#include "runtime/values/StringArray.h"

#include <new>

#include "runtime/core/EndProgram.h"
#include "runtime/core/RuntimeErrorState.h"

StringArray::~StringArray() { delete[] data_; }

void StringArray::Dimension(Number s0, Number s1, Number s2, Number s3) {
  const int32_t n = ArrayShape::ElementCount(s0, s1, s2, s3);
  if (n < 0) {
    shape_.Clear();
    EndProgramWithError(kErrorOutOfRange);
  }
  const int32_t capacity = ArrayShape::CapacityFor(n);
  if (capacity_ < capacity || !(s0 >= 1)) {
    delete[] data_;
    // Cleared first: an element that finds no memory ends the program in
    // the middle of the next line, and the exit handlers destroy this array.
    data_ = nullptr;
    capacity_ = 0;
    shape_.Clear();
    data_ = new (std::nothrow) StringValue[capacity];
    if (data_ == nullptr) EndProgramWithError(kErrorOutOfRange);
    capacity_ = capacity;
  } else {
    // A reused block: the elements the new shape can reach start empty.
    for (int32_t i = 0; i < capacity; ++i) data_[i].Assign("");
  }
  shape_.SetSizes(s0, s1, s2, s3);
}

StringValue& StringArray::At(Number a, Number b, Number c, Number d) {
  return data_[shape_.IndexOf(a, b, c, d, capacity_)];
}
