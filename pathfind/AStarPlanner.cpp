#include "pathfind/AStarPlanner.h"

#include <bit>
#include <cstdlib>
#include <iterator>
#include <utility>

const float AStarPlanner::kDiagonalFactor = std::bit_cast<float>(0x3FB504F4u);

namespace {

// Neighbours in the order the search visits them.
struct Step {
  int32_t dx;
  int32_t dy;
  bool diagonal;
};
constexpr Step kSteps[8] = {{-1, -1, true}, {0, -1, false}, {1, -1, true}, {1, 0, false},
                            {-1, 0, false}, {-1, 1, true},  {0, 1, false}, {1, 1, true}};

}  // namespace

void AStarPlanner::Reset() {
  ReturnNodes();  // a reset after a search without Clear starts afresh
  Planner::Reset();
  if (!Configured()) return;
  Node* start = pool_.Take();
  if (!start) return;
  const int32_t distance = std::abs(params_.goalX - params_.startX) + std::abs(params_.goalY - params_.startY);
  *start = Node{nullptr, params_.startX, params_.startY, params_.weight * static_cast<float>(distance), 0.0f,
                nullptr};
  const uint32_t index = static_cast<uint32_t>(start - pool_.Data());
  cells_[CellIndex(start->x, start->y)].node = index + 1;
  open_.Push(index, start->f);
}

int AStarPlanner::Search() {
  ++searchCount_;
  const float factor = params_.diagonalCost ? kDiagonalFactor : 1.0f;
  result_ = params_.diagonalMoves ? Expand<true>(factor) : Expand<false>(factor);
  status_ = 1;
  return 1;
}

// Expands nodes until the goal leaves the open list (answered) or the list
// runs empty (null). A pool or open list sized below the map that runs out
// also ends the search without a result.
template <bool kDiagonalMoves>
Node* AStarPlanner::Expand(float diagonalFactor) {
  const uint32_t width = static_cast<uint32_t>(params_.width);
  const uint32_t height = static_cast<uint32_t>(params_.height);
  const int32_t goalX = params_.goalX;
  const int32_t goalY = params_.goalY;
  const float weight = params_.weight;
  Cell* const cells = cells_.get();
  Node* const nodes = pool_.Data();
  Node* current = nullptr;

  // Costs the step to one neighbour and opens or improves its node; false
  // when the pool or the open list has run out.
  const auto visit = [&]<size_t kStep>() __attribute__((always_inline)) -> bool {
    constexpr Step step = kSteps[kStep];
    if constexpr (step.diagonal && !kDiagonalMoves) return true;
    const int32_t x = current->x + step.dx;
    const int32_t y = current->y + step.dy;
    if (static_cast<uint32_t>(x) >= width || static_cast<uint32_t>(y) >= height) return true;
    Cell& cell = cells[static_cast<size_t>(y) * width + static_cast<uint32_t>(x)];
    if (cell.cost < 0.0f) return true;
    const float g = current->g + (step.diagonal ? cell.cost * diagonalFactor : cell.cost);
    const int32_t distance = std::abs(goalX - x) + std::abs(goalY - y);
    const float f = g + weight * (static_cast<float>(distance) - g);
    if (cell.node != 0) {
      const uint32_t index = cell.node - 1;
      Node* const node = nodes + index;
      if (node->g <= g) return true;
      node->parent = current;
      node->g = g;
      node->f = f;
      if (open_.Contains(index)) {
        open_.Update(index, f);
        return true;
      }
      --closedCount_;  // a closed node reached more cheaply is opened again
      return open_.Push(index, f);
    }
    Node* const node = pool_.Take();
    if (!node) return false;
    *node = Node{current, x, y, f, g, nullptr};
    const uint32_t index = static_cast<uint32_t>(node - nodes);
    cell.node = index + 1;
    return open_.Push(index, f);
  };
  const auto visitAll = [&]<size_t... kStep>(std::index_sequence<kStep...>) {
    return (visit.template operator()<kStep>() && ...);
  };

  while (!open_.IsEmpty()) {
    current = nodes + open_.PopMin();
    if (current->x == goalX && current->y == goalY) {
      ++closedCount_;
      return current;
    }
    if (!visitAll(std::make_index_sequence<std::size(kSteps)>())) return nullptr;
    ++closedCount_;
  }
  return nullptr;
}
