// A pool of search nodes sized once per request and handed out in order, so
// that a search never allocates. Nodes are given back all together by lowering
// the next-free index; which node object comes back does not matter.
#pragma once

#include <cstdint>
#include <memory>

#include "pathfind/Node.h"

class NodeFactory {
 public:
  NodeFactory() = default;
  NodeFactory(const NodeFactory&) = delete;
  NodeFactory& operator=(const NodeFactory&) = delete;

  // Replaces the pool by n fresh nodes. n <= 0 (or no memory) changes nothing
  // and answers false.
  bool Reserve(int32_t n);
  // Frees every node; the pool then hands out none.
  void Release();

  // The next free node, or null when the pool is exhausted.
  Node* Take() {
    if (nextFree_ >= count_) return nullptr;
    return &nodes_[nextFree_++];
  }
  // Gives back n handed-out nodes (never more than were handed out).
  void GiveBack(int32_t n) { nextFree_ = n >= nextFree_ ? 0 : nextFree_ - n; }

  int32_t Count() const { return count_; }
  int32_t HandedOut() const { return nextFree_; }
  // The pool's nodes, handed out in index order.
  Node* Data() const { return nodes_.get(); }

 private:
  // One block for all nodes: the search walks them by index, and a single
  // allocation keeps configuring a large map cheap.
  std::unique_ptr<Node[]> nodes_;
  int32_t count_ = 0;
  int32_t nextFree_ = 0;
};
