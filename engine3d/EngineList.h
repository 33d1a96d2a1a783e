// The growable list of the 3D engine: appends grow the storage linearly
// (first capacity, then a fixed step, from the build settings), Reserve
// makes room for n + 1 elements in one exact allocation, so that a reader
// that knows its counts allocates once, and AppendDoubling serves the lists
// whose length is known only at their end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/BuildSettings.h"

template <typename T>
class EngineList {
 public:
  EngineList() = default;

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  int32_t Capacity() const { return static_cast<int32_t>(items_.capacity()); }
  bool Empty() const { return items_.empty(); }

  T* Items() { return items_.data(); }
  const T* Items() const { return items_.data(); }
  T& operator[](int32_t i) { return items_[static_cast<size_t>(i)]; }
  const T& operator[](int32_t i) const { return items_[static_cast<size_t>(i)]; }
  T& Last() { return items_.back(); }
  T* begin() { return items_.data(); }
  T* end() { return items_.data() + items_.size(); }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + items_.size(); }

  // Copies x onto the end (x may be an element of this list) and returns the
  // stored element.
  T* Append(const T& x) {
    if (Full()) {
      T copy(x);
      Grow();
      items_.push_back(std::move(copy));
    } else {
      items_.push_back(x);
    }
    return &items_.back();
  }
  T* Append(T&& x) {
    if (Full()) Grow();
    items_.push_back(std::move(x));
    return &items_.back();
  }
  // For lists filled one element at a time to a length nobody knows
  // beforehand: a full list doubles its storage, so that n appends copy
  // fewer than 2n elements in all.
  T* AppendDoubling(T x) {
    if (Full() && !items_.empty()) Reallocate(2 * items_.capacity());
    return Append(std::move(x));
  }
  // Appends a default-constructed element.
  T* AppendNew() {
    if (Full()) Grow();
    items_.emplace_back();
    return &items_.back();
  }

  // Room for n + 1 elements: when the capacity is smaller the storage becomes
  // exactly n + 1 elements and the present ones move into it.
  void Reserve(int32_t n) {
    if (n < 0) n = 0;
    const size_t want = static_cast<size_t>(n) + 1;
    if (items_.capacity() < want) Reallocate(want);
  }

  // Count 0, storage kept for reuse.
  void Clear() { items_.clear(); }
  // Count 0, storage released.
  void Free() { std::vector<T>().swap(items_); }

 private:
  bool Full() const { return items_.size() >= items_.capacity(); }
  void Grow() {
    const size_t capacity = items_.capacity();
    Reallocate(capacity == 0 ? static_cast<size_t>(kGrowArrayFirstCapacity)
                             : capacity + static_cast<size_t>(kGrowArrayStep));
  }
  // An exact-size block: std::vector::reserve may round up, so build anew.
  void Reallocate(size_t capacity) {
    std::vector<T> fresh;
    fresh.reserve(capacity);
    for (T& item : items_) fresh.push_back(std::move(item));
    items_.swap(fresh);
  }

  std::vector<T> items_;
};
