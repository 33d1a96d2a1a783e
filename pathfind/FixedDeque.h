// A bounded double-ended queue on a ring buffer. It never grows: pushes on a
// full deque are refused. Inserting or erasing in the middle copies the items
// once into a preallocated scratch array and exchanges the two arrays, which
// also leaves the items contiguous from slot 0.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

template <typename T>
class FixedDeque {
 public:
  explicit FixedDeque(uint32_t capacity = 0) { Allocate(capacity); }
  FixedDeque(const FixedDeque&) = delete;
  FixedDeque& operator=(const FixedDeque&) = delete;

  // Drops the contents and makes room for capacity items (0 when the memory
  // cannot be had). Always answers 1.
  int Reserve(uint32_t capacity) {
    items_.reset();
    scratch_.reset();
    Allocate(capacity);
    return 1;
  }

  void Clear() {
    head_ = tail_ = 0;
    empty_ = true;
  }

  bool IsEmpty() const { return empty_; }
  // A deque without storage is empty and full at once.
  bool IsFull() const { return capacity_ == 0 || (!empty_ && head_ == tail_); }
  uint32_t Capacity() const { return capacity_; }

  uint32_t Size() const {
    if (empty_) return 0;
    if (head_ < tail_) return tail_ - head_;
    return capacity_ + tail_ - head_;
  }

  // Item i counted from the head; i must be below Size().
  T At(uint32_t i) const { return items_[Slot(i)]; }
  // The last item; the deque must not be empty.
  T Back() const { return items_[(tail_ == 0 ? capacity_ : tail_) - 1]; }

  int PushBack(T item) {
    if (IsFull()) return 0;
    items_[tail_] = item;
    tail_ = tail_ + 1 == capacity_ ? 0 : tail_ + 1;
    empty_ = false;
    return 1;
  }

  int PopBack() {
    if (empty_) return 0;
    tail_ = (tail_ == 0 ? capacity_ : tail_) - 1;
    empty_ = tail_ == head_;
    return 1;
  }

  int PushFront(T item) {
    if (IsFull()) return 0;
    head_ = (head_ == 0 ? capacity_ : head_) - 1;
    items_[head_] = item;
    empty_ = false;
    return 1;
  }

  int PopFront() {
    if (empty_) return 0;
    head_ = head_ + 1 == capacity_ ? 0 : head_ + 1;
    empty_ = head_ == tail_;
    return 1;
  }

  // Inserts before item i (i == Size() appends). The range is checked before
  // the push shortcuts, so an index past the end is refused rather than
  // wrapping onto the tail.
  int InsertAt(uint32_t i, T item) {
    const uint32_t size = Size();
    if (IsFull() || i > size) return 0;
    if (i == size) return PushBack(item);
    if (i == 0) return PushFront(item);
    T* out = scratch_.get();
    for (uint32_t k = 0; k < i; ++k) *out++ = At(k);
    *out++ = item;
    for (uint32_t k = i; k < size; ++k) *out++ = At(k);
    Compacted(size + 1);
    return 1;
  }

  int EraseAt(uint32_t i) {
    const uint32_t size = Size();
    if (i >= size) return 0;
    if (i == size - 1) return PopBack();
    if (i == 0) return PopFront();
    T* out = scratch_.get();
    for (uint32_t k = 0; k < size; ++k)
      if (k != i) *out++ = At(k);
    Compacted(size - 1);
    return 1;
  }

 private:
  void Allocate(uint32_t capacity) {
    Clear();
    capacity_ = 0;
    if (capacity == 0) return;
    items_.reset(new (std::nothrow) T[capacity]);
    scratch_.reset(new (std::nothrow) T[capacity]);
    if (items_ && scratch_) {
      capacity_ = capacity;
    } else {
      items_.reset();
      scratch_.reset();
    }
  }

  uint32_t Slot(uint32_t i) const {
    const uint32_t slot = head_ + i;
    return slot >= capacity_ ? slot - capacity_ : slot;
  }

  // The scratch array now holds size items from slot 0; make it the items.
  void Compacted(uint32_t size) {
    items_.swap(scratch_);
    head_ = 0;
    tail_ = size == capacity_ ? 0 : size;
    empty_ = size == 0;
  }

  std::unique_ptr<T[]> items_;
  std::unique_ptr<T[]> scratch_;
  uint32_t capacity_ = 0;
  uint32_t head_ = 0;
  uint32_t tail_ = 0;
  bool empty_ = true;
};
