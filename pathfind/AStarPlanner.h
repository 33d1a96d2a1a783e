// Weighted best-first search over the planner's cost grid. With weight w a
// node is ordered by f = g + w * (d - g), d the Manhattan distance to the
// goal: w = 0 searches by path cost alone, w = 1 by distance alone.
#pragma once

#include "pathfind/Planner.h"

class AStarPlanner : public Planner {
 public:
  // sqrt(2) rounded one unit up in single precision.
  static const float kDiagonalFactor;

  // Puts the start node alone into the open list.
  void Reset() override;
  int Search() override;

 private:
  template <bool kDiagonalMoves>
  Node* Expand(float diagonalFactor);
};
