#include "pathfind/FindPathCommand.h"

#include "pathfind/AStarPlanner.h"
#include "runtime/core/NumberConvert.h"

namespace {

float ClampedWeight(Number weight) {
  if (weight > 1) return 1.0f;
  return weight > 0 ? static_cast<float>(weight) : 0.0f;  // NaN acts as 0
}

}  // namespace

Number FindPathCommand(NumberArray& costMap, NumberArray& path, Number weight, Number startX,
                       Number startY, Number goalX, Number goalY) {
  AStarPlanner planner;
  PlannerParams params{};
  params.startX = ToInt(startX);
  params.startY = ToInt(startY);
  params.goalX = ToInt(goalX);
  params.goalY = ToInt(goalY);
  params.diagonalCost = 1;
  params.diagonalMoves = 0;
  params.hashBits = 8;
  params.weight = ClampedWeight(weight);
  params.width = costMap.Shape().Size(0);
  params.height = costMap.Shape().Size(1);
  // The element storage, row after row; only reachable through an element.
  params.map = params.width > 0 && params.height > 0 ? &costMap.At(0, 0) : nullptr;

  // A refused request (start or goal off the map, start on the goal, nothing
  // passable, no map) answers like a search that found no path.
  int32_t length = 0;
  if (planner.Configure(params)) {
    planner.Reset();
    planner.Search();
    length = planner.PathLength();
  }
  if (length == 0) {
    path.Dimension(0, 0, 0, 0);
    return 0;
  }
  path.Dimension(length, 2);
  int32_t row = length;
  for (const Node* node = planner.Result(); node; node = node->parent) {
    --row;
    path.At(row, 0) = static_cast<Number>(node->x);
    path.At(row, 1) = static_cast<Number>(node->y);
  }
  planner.Clear();
  return path.DimensionSize(0);
}
