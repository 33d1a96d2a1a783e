#include "pathfind/AStarPlanner.h"

#include <bit>
#include <cstdlib>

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

  while (!open_.IsEmpty()) {
    Node* const current = nodes + open_.PopMin();
    if (current->x == goalX && current->y == goalY) {
      ++closedCount_;
      return current;
    }
    for (const Step& step : kSteps) {
      if (!kDiagonalMoves && step.diagonal) continue;
      const int32_t x = current->x + step.dx;
      const int32_t y = current->y + step.dy;
      if (static_cast<uint32_t>(x) >= width || static_cast<uint32_t>(y) >= height) continue;
      Cell& cell = cells[static_cast<size_t>(y) * width + static_cast<uint32_t>(x)];
      if (cell.cost < 0.0f) continue;
      const float g = current->g + (step.diagonal ? cell.cost * diagonalFactor : cell.cost);
      const int32_t distance = std::abs(goalX - x) + std::abs(goalY - y);
      const float f = g + weight * (static_cast<float>(distance) - g);
      if (cell.node != 0) {
        const uint32_t index = cell.node - 1;
        Node* const node = nodes + index;
        if (node->g <= g) continue;
        node->parent = current;
        node->g = g;
        node->f = f;
        if (open_.Contains(index)) {
          open_.Update(index, f);
        } else {  // a closed node reached more cheaply is opened again
          --closedCount_;
          if (!open_.Push(index, f)) return nullptr;
        }
      } else {
        Node* const node = pool_.Take();
        if (!node) return nullptr;
        *node = Node{current, x, y, f, g, nullptr};
        const uint32_t index = static_cast<uint32_t>(node - nodes);
        cell.node = index + 1;
        if (!open_.Push(index, f)) return nullptr;
      }
    }
    ++closedCount_;
  }
  return nullptr;
}
