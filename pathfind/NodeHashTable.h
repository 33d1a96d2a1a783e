// A chained hash table of search nodes keyed by cell. Buckets are indexed by
// the low bits of x and y side by side; chains run through Node::next. The
// table owns its bucket array, never the nodes.
#pragma once

#include <cstdint>
#include <memory>

#include "pathfind/Node.h"
#include "pathfind/NodeFactory.h"

class NodeHashTable {
 public:
  static constexpr int32_t kMaxBits = 24;

  NodeHashTable();
  NodeHashTable(const NodeHashTable&) = delete;
  NodeHashTable& operator=(const NodeHashTable&) = delete;

  // Makes 2^bits empty buckets, bits even and in 0..24 (odd values round
  // down, larger ones become 24, negative ones 0). Answers the bits used.
  int32_t SetBits(int32_t bits);
  int32_t Bits() const { return bits_; }

  uint32_t BucketIndex(int32_t x, int32_t y) const {
    const uint32_t half = static_cast<uint32_t>(bits_ / 2);
    const uint32_t mask = (1u << half) - 1;
    return (static_cast<uint32_t>(x) & mask) | (static_cast<uint32_t>(y) & mask) << half;
  }

  // Puts the node at the head of its bucket's chain. Refuses (0) a null node
  // and a node that is already chained there; another node of the same cell
  // is not looked for.
  int Insert(Node* node);
  int32_t Count() const;
  // Empties every bucket; the nodes are untouched.
  void ClearBuckets();
  // Gives every chained node back to the factory, then empties the buckets.
  void Clear(NodeFactory& factory);

  // Finds, unlinks and walks nodes. It remembers the link that points at its
  // current node (a bucket head or a node's next field) so that removal needs
  // no second search.
  class Iterator {
   public:
    explicit Iterator(NodeHashTable& table) : table_(table) {}

    // The most recently chained node of cell (x, y), or null.
    Node* Find(int32_t x, int32_t y);
    // Removes the current node from its chain and answers it (null if none).
    Node* Unlink();

    // Walk every node bucket by bucket from bucket 0, each chain from its head.
    Node* First();
    Node* Next();
    // Removes the current node and moves to the one after it.
    Node* Erase();

   private:
    // Moves to the head of the first non-empty bucket from `bucket` on.
    Node* SettleFrom(uint32_t bucket);

    NodeHashTable& table_;
    uint32_t bucket_ = 0;
    Node* node_ = nullptr;
    Node** link_ = nullptr;
  };

 private:
  uint32_t BucketCount() const { return 1u << bits_; }

  std::unique_ptr<Node*[]> buckets_;
  int32_t bits_ = 0;
};
