/*
 * Keeps the heap entries beside a per-node position table, and every Place updates both, so
 * Contains and Update find a node without searching. Reserve marks every position kAbsent, and
 * Clear resets only the positions of queued entries.
 */
#include "pathfind/OpenQueue.h"

#include <algorithm>
#include <new>

bool OpenQueue::Reserve(uint32_t capacity, uint32_t nodeCount) {
  Release();
  entries_.reset(new (std::nothrow) Entry[capacity]);
  position_.reset(new (std::nothrow) uint32_t[nodeCount]);
  if (!entries_ || !position_) {
    Release();
    return false;
  }
  std::fill_n(position_.get(), nodeCount, kAbsent);
  capacity_ = capacity;
  return true;
}

void OpenQueue::Release() {
  entries_.reset();
  position_.reset();
  capacity_ = 0;
  size_ = 0;
  nextSeq_ = 0;
}

void OpenQueue::Clear() {
  for (uint32_t i = 0; i < size_; ++i) position_[entries_[i].node] = kAbsent;
  size_ = 0;
  nextSeq_ = 0;
}

void OpenQueue::SiftDown(uint32_t at, Entry entry) {
  for (;;) {
    const uint64_t first = static_cast<uint64_t>(at) * kArity + 1;
    // The product is taken in 64 bits so that at * 4 + 1 cannot wrap for large positions.
    if (first >= size_) break;
    const uint32_t firstChild = static_cast<uint32_t>(first);
    const uint32_t end = std::min(firstChild + kArity, size_);
    uint32_t best = firstChild;
    for (uint32_t c = firstChild + 1; c < end; ++c)
      if (entries_[c].key < entries_[best].key) best = c;
    if (entry.key <= entries_[best].key) break;
    Place(at, entries_[best]);
    at = best;
  }
  Place(at, entry);
}

// A sorted array is a valid heap, so renumbering the sorted entries 0..n-1
// keeps both the heap and every relative order.
void OpenQueue::Renumber() {
  std::sort(entries_.get(), entries_.get() + size_,
            [](const Entry& a, const Entry& b) { return a.key < b.key; });
  for (uint32_t i = 0; i < size_; ++i) {
    // Only the low 32 sequence bits are replaced and the f bits above are kept, so three sorted
    // entries become sequences 0, 1 and 2.
    entries_[i].key = (entries_[i].key & 0xFFFFFFFF00000000ull) | i;
    position_[entries_[i].node] = i;
  }
  nextSeq_ = size_;
}
