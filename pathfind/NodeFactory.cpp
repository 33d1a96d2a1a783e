/*
 * Reserve frees the old pool before allocating, so a failed allocation leaves no pool, while n <=
 * 0 leaves the pool untouched.
 */
#include "pathfind/NodeFactory.h"

#include <new>

bool NodeFactory::Reserve(int32_t n) {
  if (n <= 0) return false;
  Release();
  nodes_.reset(new (std::nothrow) Node[static_cast<size_t>(n)]);
  if (!nodes_) return false;
  count_ = n;
  return true;
}

void NodeFactory::Release() {
  nodes_.reset();
  count_ = 0;
  nextFree_ = 0;
}
