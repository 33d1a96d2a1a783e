// The path finder's search node: one grid cell reached during a search.
#pragma once

#include <cstdint>

struct Node {
  Node* parent;  // the node this cell was reached from; null for the start
  int32_t x;
  int32_t y;
  float f;  // ordering key of the open list
  float g;  // cost of the best known path from the start
  Node* next;  // chain link inside a NodeHashTable bucket
};
