/*
 * Tests NodeFactory, a pool that hands out Node slots until it is exhausted, and NodeHashTable,
 * which chains nodes into buckets chosen from their x and y. TakeAt takes a slot from the pool and
 * sets its cell. The factory cases cover the order in which slots are handed out, exhaustion,
 * GiveBack and refused reservations. The table cases cover bucket sizing and indexing, lookup of a
 * repeated cell through an Iterator, walking and erasing, and Clear returning nodes to the
 * factory.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "pathfind/NodeFactory.h"
#include "pathfind/NodeHashTable.h"

namespace {

Node* TakeAt(NodeFactory& factory, int32_t x, int32_t y) {
  Node* node = factory.Take();
  *node = Node{nullptr, x, y, 0.0f, 0.0f, nullptr};
  return node;
}

TEST(NodeFactory, HandsOutInOrderUntilExhausted) {
  NodeFactory factory;
  EXPECT_EQ(factory.Take(), nullptr);
  ASSERT_TRUE(factory.Reserve(3));
  Node* first = factory.Take();
  Node* second = factory.Take();
  // Slots come from one contiguous block and are handed out in address order.
  EXPECT_EQ(second, first + 1);
  factory.Take();
  EXPECT_EQ(factory.Take(), nullptr);
  factory.GiveBack(2);
  EXPECT_EQ(factory.HandedOut(), 1);
  factory.GiveBack(5);  // never below 0
  EXPECT_EQ(factory.HandedOut(), 0);
  // With the handed-out count back at zero, the next Take returns the first slot again.
  EXPECT_EQ(factory.Take(), first);
}

TEST(NodeFactory, ReserveOfNothingKeepsTheOldPool) {
  NodeFactory factory;
  ASSERT_TRUE(factory.Reserve(4));
  factory.Take();
  for (int32_t n : {0, -5}) {
    // A count of zero or less is refused and leaves the existing pool and its handed-out count
    // unchanged.
    EXPECT_FALSE(factory.Reserve(n));
    EXPECT_EQ(factory.Count(), 4);
    EXPECT_EQ(factory.HandedOut(), 1);
  }
  // A successful Reserve replaces the pool: the count becomes 2 and nothing is handed out.
  ASSERT_TRUE(factory.Reserve(2));
  EXPECT_EQ(factory.Count(), 2);
  EXPECT_EQ(factory.HandedOut(), 0);
}

TEST(NodeHashTable, SetBitsRoundsToEvenAndCaps) {
  NodeHashTable table;
  EXPECT_EQ(table.Bits(), 0);
  // With no bits set, every cell falls into bucket 0.
  EXPECT_EQ(table.BucketIndex(123, -45), 0u);
  // Odd requests round down to the even number below, 30 is capped at 24, and 1 or any negative
  // value gives 0.
  const std::pair<int32_t, int32_t> cases[] = {{9, 8}, {8, 8}, {30, 24}, {25, 24}, {7, 6}, {1, 0}, {-3, 0}};
  for (auto [asked, used] : cases) EXPECT_EQ(table.SetBits(asked), used) << asked;
}

TEST(NodeHashTable, BucketIndexPutsLowBitsOfXAndYSideBySide) {
  NodeHashTable table;
  table.SetBits(8);  // 16 x 16 buckets
  EXPECT_EQ(table.BucketIndex(0, 0), 0u);
  // The index is the low 4 bits of x plus the low 4 bits of y shifted up by 4. For example, (15,
  // 15) gives 15 + 240 = 255.
  EXPECT_EQ(table.BucketIndex(15, 0), 15u);
  EXPECT_EQ(table.BucketIndex(0, 1), 16u);
  EXPECT_EQ(table.BucketIndex(15, 15), 255u);
  // (16, 17) keeps only x 0 and y 1, so it shares bucket 16 with (0, 1). -1 has all its low bits
  // set.
  EXPECT_EQ(table.BucketIndex(16, 17), table.BucketIndex(0, 1));
  EXPECT_EQ(table.BucketIndex(-1, -1), 255u);
}

TEST(NodeHashTable, SameNodeOnceSameCellTwiceLatestFirst) {
  NodeFactory factory;
  factory.Reserve(8);
  NodeHashTable table;
  table.SetBits(2);
  Node* early = TakeAt(factory, 3, 5);
  Node* late = TakeAt(factory, 3, 5);
  Node* other = TakeAt(factory, 1, 1);  // same bucket as (3, 5) with 2 bits
  EXPECT_EQ(table.Insert(nullptr), 0);
  EXPECT_EQ(table.Insert(early), 1);
  EXPECT_EQ(table.Insert(other), 1);
  EXPECT_EQ(table.Insert(late), 1);
  // Inserting the same node a second time is refused, so Count stays at 3.
  EXPECT_EQ(table.Insert(early), 0);
  EXPECT_EQ(table.Count(), 3);

  NodeHashTable::Iterator it(table);
  // Find returns the most recently inserted node for a cell, and Unlink removes the node Find last
  // returned. With nothing found, Unlink returns nullptr.
  EXPECT_EQ(it.Find(3, 5), late);
  EXPECT_EQ(it.Unlink(), late);
  EXPECT_EQ(it.Unlink(), nullptr);
  EXPECT_EQ(it.Find(3, 5), early);
  EXPECT_EQ(it.Find(1, 1), other);
  EXPECT_EQ(it.Find(2, 2), nullptr);
  EXPECT_EQ(it.Unlink(), nullptr);
  EXPECT_EQ(table.Count(), 2);

  EXPECT_EQ(factory.HandedOut(), 3);
  // Clear hands the table's two remaining nodes back, so the factory's handed-out count drops from
  // 3 to 1.
  table.Clear(factory);
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(factory.HandedOut(), 1);
  EXPECT_EQ(early->x, 3);  // nodes untouched
}

TEST(NodeHashTable, WalkVisitsEveryNodeAndEraseRemovesIt) {
  NodeFactory factory;
  factory.Reserve(16);
  NodeHashTable table;
  table.SetBits(2);  // 2 x 2 buckets: chains of several nodes
  std::set<std::pair<int32_t, int32_t>> cells;
  for (int32_t x = 0; x < 4; ++x)
    for (int32_t y = 0; y < 3; ++y) {
      table.Insert(TakeAt(factory, x, y));
      cells.insert({x, y});
    }
  NodeHashTable::Iterator it(table);
  std::set<std::pair<int32_t, int32_t>> seen;
  uint32_t lastBucket = 0;
  // First and Next visit each node once, in non-decreasing bucket order.
  for (Node* n = it.First(); n; n = it.Next()) {
    EXPECT_TRUE(seen.insert({n->x, n->y}).second);
    EXPECT_GE(table.BucketIndex(n->x, n->y), lastBucket);
    lastBucket = table.BucketIndex(n->x, n->y);
  }
  EXPECT_EQ(seen, cells);

  // Erase every node whose x is even.
  Node* n = it.First();
  while (n) n = n->x % 2 == 0 ? it.Erase() : it.Next();
  // Erase returns the node after the one it erased, so the loop does not call Next after it. x
  // values 0 and 2 over three y values remove 6 of the 12 nodes.
  EXPECT_EQ(table.Count(), 6);
  for (n = it.First(); n; n = it.Next()) EXPECT_EQ(n->x % 2, 1);
}

}  // namespace
