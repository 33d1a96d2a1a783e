// One path request as handed to Planner::Configure.
#pragma once

#include <cstdint>

#include "runtime/BuildSettings.h"

struct PlannerParams {
  int32_t startX;
  int32_t startY;
  int32_t goalX;
  int32_t goalY;
  uint8_t diagonalCost;   // diagonal steps cost their cell's cost times sqrt(2)
  uint8_t diagonalMoves;  // 8 neighbours instead of 4
  int32_t nodePoolSize;   // 0 or below: width x height
  int32_t openCapacity;   // 0 or below: width x height
  int32_t hashBits;       // buckets of a NodeHashTable closed set; the planner's
                          // closed set is indexed by cell and needs no sizing
  float weight;  // 0: cheapest path .. 1: straight towards the goal
  int32_t width;
  int32_t height;
  const Number* map;  // cell (x, y) is map[x + y * width]; <= 0 blocks
};
