/*
 * Tests OpenQueue, which holds node numbers keyed by f. It pops the lowest f first and, among
 * equal f, the node pushed or updated earliest. SortedListModel serves as the reference, and an
 * update is mirrored in it as a remove followed by a reinsert. The cases check tie order, refusal
 * when full and Clear, then compare a long random run with the model step by step under two
 * insertion-number limits.
 */
#include "pathfind/OpenQueue.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// A list kept sorted by f where each insertion goes behind its equals.
struct SortedListModel {
  struct Item {
    uint32_t node;
    float f;
  };
  std::vector<Item> items;  // front is taken first

  void Insert(uint32_t node, float f) {
    auto at = items.begin();
    while (at != items.end() && at->f <= f) ++at;
    items.insert(at, Item{node, f});
  }
  void Remove(uint32_t node) {
    for (auto it = items.begin(); it != items.end(); ++it)
      if (it->node == node) {
        items.erase(it);
        return;
      }
  }
  uint32_t PopMin() {
    const uint32_t node = items.front().node;
    items.erase(items.begin());
    return node;
  }
};

TEST(OpenQueue, LowestFirstAndEarliestAmongEquals) {
  OpenQueue queue;
  ASSERT_TRUE(queue.Reserve(8, 8));
  // -0.0f compares equal to 0.0f, so node 5 ties node 4 and comes after it.
  const float fs[] = {3.0f, 1.0f, 2.0f, 1.0f, 0.0f, -0.0f, 1.0f};
  for (uint32_t node = 0; node < 7; ++node) ASSERT_TRUE(queue.Push(node, fs[node]));
  queue.Update(1, 1.0f);  // same f: now the latest of its equals
  queue.Update(6, 0.5f);
  // Updating node 6 to 0.5 puts it ahead of all the 1s, and updating node 1 sends it behind node
  // 3.
  const uint32_t expected[] = {4, 5, 6, 3, 1, 2, 0};
  for (uint32_t node : expected) {
    EXPECT_TRUE(queue.Contains(node));
    EXPECT_EQ(queue.PopMin(), node);
    EXPECT_FALSE(queue.Contains(node));
  }
  EXPECT_TRUE(queue.IsEmpty());
}

TEST(OpenQueue, FullQueueRefusesAndClearForgets) {
  OpenQueue queue;
  ASSERT_TRUE(queue.Reserve(2, 4));
  EXPECT_TRUE(queue.Push(0, 1.0f));
  EXPECT_TRUE(queue.Push(1, 1.0f));
  // The queue already holds two items, so a third push is refused even with a lower f.
  EXPECT_FALSE(queue.Push(2, 0.0f));
  EXPECT_FALSE(queue.Contains(2));
  queue.Clear();
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_FALSE(queue.Contains(0));
  EXPECT_TRUE(queue.Push(2, 5.0f));
  EXPECT_EQ(queue.PopMin(), 2u);
}

// Random pushes, updates and pops against the sorted list, with a small
// insertion-number limit so that renumbering happens many times.
TEST(OpenQueue, MatchesSortedListAcrossRenumbering) {
  // One run uses the largest uint32_t as the limit and the other uses 40.
  for (uint32_t limit : {0xFFFFFFFFu, 40u}) {
    SCOPED_TRACE(limit);
    constexpr uint32_t kNodes = 32;
    OpenQueue queue(limit);
    ASSERT_TRUE(queue.Reserve(kNodes, kNodes));
    SortedListModel model;
    // The fixed seed makes the sequence the same on every run.
    std::mt19937 random(7);
    for (int step = 0; step < 5000; ++step) {
      const uint32_t node = random() % kNodes;
      const float f = static_cast<float>(random() % 6);  // many ties
      const uint32_t action = random() % 3;
      // Pops when action is 0 and the model is not empty. Otherwise the node is updated if it is
      // queued, or pushed if it is not.
      if (action == 0 && !model.items.empty()) {
        ASSERT_EQ(queue.PopMin(), model.PopMin());
      } else if (queue.Contains(node)) {
        queue.Update(node, f);
        // Removing and reinserting puts the updated node behind its new equals, which matches the
        // queue's ordering.
        model.Remove(node);
        model.Insert(node, f);
      } else {
        ASSERT_TRUE(queue.Push(node, f));
        model.Insert(node, f);
      }
      ASSERT_EQ(queue.Size(), model.items.size());
    }
    while (!model.items.empty()) ASSERT_EQ(queue.PopMin(), model.PopMin());
  }
}

}  // namespace
