/*
 * Checks FixedDeque, a fixed-capacity ring, against a std::vector model. Fill first moves the head
 * to each slot, so inserts and erases are tried at every size from empty to full and at each index
 * from Indices, with the items placed differently in storage each time. ExpectSame compares the
 * contents, then fills the remaining room from both ends and drains the deque again. This shows
 * the ring stays consistent after each change. Further cases cover a full deque, a front push at
 * head zero, capacity zero, and Reserve and Clear.
 */
#include "pathfind/FixedDeque.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t kCapacity = 5;

// A deque of kCapacity whose head sits at `head`, holding 1..size.
void Fill(FixedDeque<int>& deque, uint32_t head, uint32_t size) {
  // Each PushBack followed by PopFront leaves the deque empty but moves its head on by one slot.
  deque.Reserve(kCapacity);
  for (uint32_t i = 0; i < head; ++i) {
    deque.PushBack(-1);
    deque.PopFront();
  }
  for (uint32_t i = 1; i <= size; ++i) ASSERT_EQ(deque.PushBack(static_cast<int>(i)), 1);
}

std::vector<int> Model(uint32_t size) {
  std::vector<int> items;
  for (uint32_t i = 1; i <= size; ++i) items.push_back(static_cast<int>(i));
  return items;
}

// Compares the deque with the model, then checks that it still works as a
// ring: the free room takes pushes at both ends and pops give the items back.
void ExpectSame(FixedDeque<int>& deque, std::vector<int> model) {
  ASSERT_EQ(deque.Size(), model.size());
  EXPECT_EQ(deque.IsEmpty(), model.empty());
  for (uint32_t i = 0; i < model.size(); ++i) EXPECT_EQ(deque.At(i), model[i]) << "item " << i;
  if (!model.empty()) {
    EXPECT_EQ(deque.Back(), model.back());
  }
  while (model.size() < kCapacity) {
    // Alternates ends, pushing at the front while the model's size is even. For example, size 3
    // gets 200 at the back and then 100 at the front.
    const bool front = model.size() % 2 == 0;
    ASSERT_EQ(front ? deque.PushFront(100) : deque.PushBack(200), 1);
    model.insert(front ? model.begin() : model.end(), front ? 100 : 200);
  }
  // The deque is now full, so both pushes must refuse and return 0.
  EXPECT_EQ(deque.PushBack(0), 0);
  EXPECT_EQ(deque.PushFront(0), 0);
  // Draining from the front must give back the model's order exactly.
  for (int item : model) {
    ASSERT_EQ(deque.At(0), item);
    ASSERT_EQ(deque.PopFront(), 1);
  }
  EXPECT_TRUE(deque.IsEmpty());
  EXPECT_EQ(deque.PopBack(), 0);
}

// Indices to try on a deque of `size` items: every one up to past the end,
// and the ones that wrap onto the tail or the last slot.
std::vector<uint32_t> Indices(uint32_t size) {
  std::vector<uint32_t> indices;
  // For size 2 this yields 0, 1, 2, 3, 6 and 7.
  for (uint32_t i = 0; i <= size + 1; ++i) indices.push_back(i);
  indices.push_back(size + kCapacity - 1);
  indices.push_back(size + kCapacity);
  return indices;
}

TEST(FixedDeque, InsertAtEveryIndexAndHead) {
  for (uint32_t head = 0; head < kCapacity; ++head)
    for (uint32_t size = 0; size <= kCapacity; ++size)
      for (uint32_t i : Indices(size)) {
        SCOPED_TRACE(testing::Message() << "head " << head << " size " << size << " index " << i);
        FixedDeque<int> deque;
        Fill(deque, head, size);
        std::vector<int> model = Model(size);
        // Insertion needs spare room and an index no greater than size. Index size appends at the
        // back.
        const bool fits = size < kCapacity && i <= size;
        EXPECT_EQ(deque.InsertAt(i, 99), fits ? 1 : 0);
        if (fits) model.insert(model.begin() + i, 99);
        ExpectSame(deque, model);
      }
}

TEST(FixedDeque, EraseAtEveryIndexAndHead) {
  for (uint32_t head = 0; head < kCapacity; ++head)
    for (uint32_t size = 0; size <= kCapacity; ++size)
      for (uint32_t i : Indices(size)) {
        SCOPED_TRACE(testing::Message() << "head " << head << " size " << size << " index " << i);
        FixedDeque<int> deque;
        Fill(deque, head, size);
        std::vector<int> model = Model(size);
        // Only the index of an existing item can be erased; any index from size upwards leaves the
        // deque unchanged.
        const bool present = i < size;
        EXPECT_EQ(deque.EraseAt(i), present ? 1 : 0);
        if (present) model.erase(model.begin() + i);
        ExpectSame(deque, model);
      }
}

TEST(FixedDeque, FullAfterCapacityPushes) {
  FixedDeque<int> deque(4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(deque.PushBack(i), 1);
  EXPECT_EQ(deque.Size(), 4u);
  EXPECT_FALSE(deque.IsEmpty());
  EXPECT_EQ(deque.PushBack(4), 0);
  // InsertAt is refused on a full deque as well, even at an index inside it.
  EXPECT_EQ(deque.InsertAt(2, 4), 0);
  EXPECT_EQ(deque.Back(), 3);
}

TEST(FixedDeque, PushFrontAtHeadZeroWrapsToLastSlot) {
  FixedDeque<int> deque(4);
  ASSERT_EQ(deque.PushFront(7), 1);
  EXPECT_EQ(deque.At(0), 7);
  EXPECT_EQ(deque.Back(), 7);  // tail 0: the last item is in the last slot
  ASSERT_EQ(deque.PushBack(8), 1);
  EXPECT_EQ(deque.Size(), 2u);
  EXPECT_EQ(deque.At(1), 8);
}

TEST(FixedDeque, CapacityZeroRefusesEverything) {
  // A default-constructed deque has capacity zero.
  FixedDeque<int> deque;
  EXPECT_TRUE(deque.IsEmpty());
  EXPECT_EQ(deque.Size(), 0u);
  EXPECT_EQ(deque.PushBack(1), 0);
  EXPECT_EQ(deque.PushFront(1), 0);
  EXPECT_EQ(deque.InsertAt(0, 1), 0);
  EXPECT_EQ(deque.EraseAt(0), 0);
  EXPECT_EQ(deque.PopBack(), 0);
  EXPECT_EQ(deque.PopFront(), 0);
}

TEST(FixedDeque, ReserveAndClearEmpty) {
  FixedDeque<int> deque(3);
  deque.PushBack(1);
  deque.PushBack(2);
  deque.Clear();
  EXPECT_TRUE(deque.IsEmpty());
  EXPECT_EQ(deque.PushBack(5), 1);
  // Reserve on a deque that holds an item succeeds and leaves it empty at the new capacity.
  EXPECT_EQ(deque.Reserve(6), 1);
  EXPECT_TRUE(deque.IsEmpty());
  EXPECT_EQ(deque.Capacity(), 6u);
}

}  // namespace
