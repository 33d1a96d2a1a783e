// The runtime's one growable array. Storage grows linearly: to the first
// capacity when there is none, then by the growth step whenever it is full.
// Both come from the build settings unless the owner sets its own. Memory
// running out ends the program with the out-of-memory error.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "runtime/BuildSettings.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/RuntimeErrorState.h"

template <typename T>
class GrowArray {
 public:
  GrowArray() = default;
  GrowArray(int32_t firstCapacity, int32_t growthStep)
      : growthStep_(growthStep), firstCapacity_(firstCapacity) {}
  ~GrowArray() { Clear(); }
  GrowArray(const GrowArray&) = delete;
  GrowArray& operator=(const GrowArray&) = delete;

  // Copies x onto the end and returns the stored copy. x may be an element
  // of this array: it is copied before the old block goes away.
  T* Append(const T& x) {
    if (count_ >= capacity_) {
      const int32_t capacity = capacity_ == 0 ? firstCapacity_ : capacity_ + growthStep_;
      T* items = new (std::nothrow) T[capacity];
      if (items == nullptr) EndProgramWithError(kErrorOutOfRange);
      items[count_] = x;  // first, while x is still alive
      for (int32_t i = 0; i < count_; ++i) items[i] = std::move(items_[i]);
      delete[] items_;
      items_ = items;
      capacity_ = capacity;
    } else {
      items_[count_] = x;
    }
    return &items_[count_++];
  }

  // Destroys every element and frees the storage.
  void Clear() {
    delete[] items_;
    items_ = nullptr;
    count_ = 0;
    capacity_ = 0;
  }

  void SetGrowth(int32_t firstCapacity, int32_t growthStep) {
    firstCapacity_ = firstCapacity;
    growthStep_ = growthStep;
  }

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  T& operator[](int32_t i) { return items_[i]; }
  const T& operator[](int32_t i) const { return items_[i]; }
  T* begin() { return items_; }
  T* end() { return items_ + count_; }
  const T* begin() const { return items_; }
  const T* end() const { return items_ + count_; }

 private:
  T* items_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  int32_t growthStep_ = kGrowArrayStep;
  int32_t firstCapacity_ = kGrowArrayFirstCapacity;
};
