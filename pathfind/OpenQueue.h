// The planner's open list: an indexed 4-ary min-heap of node indices ordered
// by f and, among equal f, by insertion order (earliest first). A node whose f
// changes is queued again as the latest of its new f. This is the order of a
// list kept sorted by f where each insertion goes behind every node of equal
// f, without its linear insertion and membership scans.
#pragma once

#include <cstdint>
#include <memory>

class OpenQueue {
 public:
  static constexpr uint32_t kAbsent = 0xFFFFFFFFu;

  // seqLimit bounds the insertion counter; when it is reached the queued
  // entries are renumbered in order (the limit is lowered only by tests).
  explicit OpenQueue(uint32_t seqLimit = 0xFFFFFFFFu) : seqLimit_(seqLimit) {}
  OpenQueue(const OpenQueue&) = delete;
  OpenQueue& operator=(const OpenQueue&) = delete;

  // Room for `capacity` queued nodes out of node indices 0..nodeCount-1.
  // Answers false (and holds nothing) when the memory cannot be had.
  bool Reserve(uint32_t capacity, uint32_t nodeCount);
  void Release();
  // Empties the queue; storage is kept.
  void Clear();

  bool IsEmpty() const { return size_ == 0; }
  uint32_t Size() const { return size_; }
  uint32_t Capacity() const { return capacity_; }
  bool Contains(uint32_t node) const { return position_[node] != kAbsent; }

  // Queues a node that is not queued; false when the queue is full.
  bool Push(uint32_t node, float f) {
    if (size_ == capacity_) return false;
    const uint64_t key = NextKey(f);
    SiftUp(size_++, Entry{key, node});
    return true;
  }

  // Gives a queued node a new f, as if it were removed and pushed again.
  void Update(uint32_t node, float f) {
    const uint64_t key = NextKey(f);  // may renumber, so positions are read after
    const uint32_t at = position_[node];
    if (key < entries_[at].key)
      SiftUp(at, Entry{key, node});
    else
      SiftDown(at, Entry{key, node});
  }

  // Removes and answers the node with the lowest f (earliest among equals).
  uint32_t PopMin() {
    const uint32_t top = entries_[0].node;
    position_[top] = kAbsent;
    if (--size_ > 0) SiftDown(0, entries_[size_]);
    return top;
  }

 private:
  static constexpr uint32_t kArity = 4;

  struct Entry {
    uint64_t key;  // f's order bits above the insertion number
    uint32_t node;
  };

  // Maps a float to bits whose unsigned order is the float order, -0 and +0
  // alike.
  static uint32_t OrderBits(float f) {
    f += 0.0f;
    uint32_t bits;
    __builtin_memcpy(&bits, &f, sizeof bits);
    return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
  }

  uint64_t NextKey(float f) {
    if (nextSeq_ >= seqLimit_) Renumber();
    return static_cast<uint64_t>(OrderBits(f)) << 32 | nextSeq_++;
  }

  void Place(uint32_t at, const Entry& entry) {
    entries_[at] = entry;
    position_[entry.node] = at;
  }

  void SiftUp(uint32_t at, Entry entry) {
    while (at > 0) {
      const uint32_t parent = (at - 1) / kArity;
      if (entries_[parent].key <= entry.key) break;
      Place(at, entries_[parent]);
      at = parent;
    }
    Place(at, entry);
  }

  void SiftDown(uint32_t at, Entry entry);
  void Renumber();

  std::unique_ptr<Entry[]> entries_;
  std::unique_ptr<uint32_t[]> position_;  // per node: index in entries_ or kAbsent
  uint32_t capacity_ = 0;
  uint32_t size_ = 0;
  uint32_t nextSeq_ = 0;
  uint32_t seqLimit_;
};
