/*
 * Builds test grids and answers each search in three ways. RunPlanner drives an AStarPlanner
 * through Configure, Reset and Search and copies out its path and counts. LiteralSearch repeats
 * the search with its own open list, closed table and node pool, so path, cost and both counts can
 * be compared exactly. DijkstraCost gives the cheapest cost in double precision. Both oracles
 * share the cell costs from NormalisedCosts and the neighbour order of kOffsets, and OutcomeOf
 * turns a goal node's parent chain into a path.
 */
#include "SearchOracles.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <functional>
#include <limits>
#include <queue>
#include <random>

#include "pathfind/AStarPlanner.h"
#include "pathfind/FixedDeque.h"
#include "pathfind/NodeFactory.h"
#include "pathfind/NodeHashTable.h"

namespace {

// One neighbour step; diagonal marks the steps that are skipped without diagonal moves and priced
// with DiagonalFactor when they are taken.
struct Offset {
  int32_t dx;
  int32_t dy;
  bool diagonal;
};
// Neighbours are queued in this order, and among entries of equal f the one queued first is taken
// first. The right neighbour (1, 0) therefore comes before the left (-1, 0), so reordering changes
// the paths and counts the hand cases expect.
const Offset kOffsets[8] = {{-1, -1, true}, {0, -1, false}, {1, -1, true}, {1, 0, false},
                            {-1, 0, false}, {-1, 1, true},  {0, 1, false}, {1, 1, true}};

// Manhattan distance to the goal as a float; from (0, 2) to (4, 2) it is 4.
float Distance(const SearchRequest& request, int32_t x, int32_t y) {
  return static_cast<float>(std::abs(request.goal.x - x) + std::abs(request.goal.y - y));
}

// Null gives the not-found default with cost -1. Otherwise the parent chain is walked from the
// goal back to the start and then reversed, so the path begins at the start.
SearchOutcome OutcomeOf(const Node* result) {
  SearchOutcome outcome;
  if (!result) return outcome;
  outcome.found = true;
  outcome.cost = result->g;
  for (const Node* n = result; n; n = n->parent) outcome.path.push_back(Cell{n->x, n->y});
  std::reverse(outcome.path.begin(), outcome.path.end());
  return outcome;
}

// Insertion into the list kept in descending f: bisection for the first
// index whose f is not above the new one.
void InsertSorted(FixedDeque<Node*>& open, Node* node) {
  uint32_t lo = 0, hi = open.Size();
  while (lo < hi) {
    const uint32_t mid = (lo + hi) / 2;
    if (open.At(mid)->f > node->f)
      lo = mid + 1;
    else
      hi = mid;
  }
  // Equal f moves hi, so a new node lands before older entries of equal f, farther from the back:
  // with f 5, 3, 3 a new 3 goes to index 1, and the older 3s are popped first.
  open.InsertAt(lo, node);
}

}  // namespace

float DiagonalFactor() { return std::bit_cast<float>(0x3FB504F4u); }

Grid Grid::FromRows(const std::vector<const char*>& rows) {
  // Width comes from the first row, and every character after that is one cell, so all rows are
  // expected to have that length.
  Grid grid{static_cast<int32_t>(std::char_traits<char>::length(rows[0])), static_cast<int32_t>(rows.size()), {}};
  for (const char* row : rows)
    for (const char* c = row; *c; ++c) grid.values.push_back(*c == '#' ? 0 : *c - '0');
  return grid;
}

Grid Grid::Random(int32_t width, int32_t height, uint32_t seed, double blockedShare, uint32_t dearest,
                  Cell keepA, Cell keepB) {
  Grid grid{width, height, {}};
  std::mt19937 random(seed);
  for (int32_t i = 0; i < width * height; ++i) {
    // Dividing the 32-bit draw by 2^32 gives a share in [0, 1). A blocked cell skips the second
    // draw, so later cells depend on which earlier cells were blocked.
    const bool blocked = static_cast<double>(random()) / 4294967296.0 < blockedShare;
    grid.values.push_back(blocked ? 0 : static_cast<Number>(random() % dearest + 1));
  }
  // Start and goal are set to 1 after the drawing, so neither is ever blocked.
  for (Cell keep : {keepA, keepB}) grid.At(keep.x, keep.y) = 1;
  return grid;
}

std::vector<float> Grid::NormalisedCosts() const {
  // The largest value is taken in single precision, so the dearest cell costs exactly 2. For
  // example, values 4, 2 and 1 cost 2, 1.5 and 1.25.
  std::vector<float> costs(values.size(), -1.0f);
  float largest = 0.0f;
  for (Number v : values) largest = std::max(largest, static_cast<float>(v));
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i] > 0) costs[i] = static_cast<float>(values[i]) / largest + 1.0f;
  return costs;
}

PlannerParams SearchRequest::ParamsFor(const Grid& grid) const {
  PlannerParams params{};
  params.startX = start.x;
  params.startY = start.y;
  params.goalX = goal.x;
  params.goalY = goal.y;
  params.diagonalCost = diagonalCost;
  params.diagonalMoves = diagonalMoves;
  params.hashBits = 8;
  params.weight = weight;
  params.width = grid.width;
  params.height = grid.height;
  // The map points into grid.values rather than holding a copy of them.
  params.map = grid.values.data();
  return params;
}

SearchOutcome RunPlanner(const Grid& grid, const SearchRequest& request, bool* configured) {
  AStarPlanner planner;
  // Configure answers 1 on acceptance. A refused request returns the default outcome without
  // running Reset or Search.
  const bool accepted = planner.Configure(request.ParamsFor(grid)) == 1;
  if (configured) *configured = accepted;
  if (!accepted) return {};
  planner.Reset();
  planner.Search();
  SearchOutcome outcome = OutcomeOf(planner.Result());
  outcome.openCount = planner.OpenCount();
  outcome.closedCount = planner.ClosedCount();
  return outcome;
}

SearchOutcome LiteralSearch(const Grid& grid, const SearchRequest& request) {
  const std::vector<float> costs = grid.NormalisedCosts();
  const int32_t cellCount = grid.width * grid.height;
  const float factor = request.diagonalCost ? DiagonalFactor() : 1.0f;
  // f = g + weight * (h - g), so weight 0 orders by g alone and weight 1 by distance alone; g 4, h
  // 2 and weight 0.5 give f 3.
  const float weight = std::clamp(request.weight, 0.0f, 1.0f);
  NodeFactory pool;
  pool.Reserve(cellCount);
  // Each cell has at most one node, because a cell that is already open or closed is updated in
  // place. The capacity of one slot per cell is therefore enough.
  FixedDeque<Node*> open(static_cast<uint32_t>(cellCount));
  NodeHashTable closed;
  closed.SetBits(8);

  Node* start = pool.Take();
  *start = Node{nullptr, request.start.x, request.start.y, 0.0f, 0.0f, nullptr};
  open.PushBack(start);
  Node* result = nullptr;
  while (!open.IsEmpty()) {
    // The open list is sorted by descending f, so its back holds the lowest f.
    Node* current = open.Back();
    open.PopBack();
    // The goal is tested when it is popped, not when it is queued, and it is closed before the
    // break, so closedCount includes it.
    if (current->x == request.goal.x && current->y == request.goal.y) {
      closed.Insert(current);
      result = current;
      break;
    }
    for (const Offset& o : kOffsets) {
      if (o.diagonal && !request.diagonalMoves) continue;
      const int32_t x = current->x + o.dx, y = current->y + o.dy;
      if (x < 0 || y < 0 || x >= grid.width || y >= grid.height) continue;
      const float k = costs[static_cast<size_t>(y) * grid.width + x];
      if (k == -1.0f) continue;
      const float g = o.diagonal ? current->g + k * factor : current->g + k;
      const float f = g + weight * (Distance(request, x, y) - g);
      // A closed cell reached at a lower g is unlinked and reused, which reopens it. An equal or
      // dearer g leaves it closed.
      NodeHashTable::Iterator it(closed);
      Node* node = it.Find(x, y);
      if (node) {
        if (node->g <= g) continue;
        it.Unlink();
      } else {
        // The scan runs from the back for this cell in open. A better g erases the entry so that
        // it is reinserted at its new f, behind any entries of equal f.
        uint32_t at = open.Size();
        while (at > 0 && !(open.At(at - 1)->x == x && open.At(at - 1)->y == y)) --at;
        if (at > 0) {
          node = open.At(at - 1);
          if (node->g <= g) continue;
          open.EraseAt(at - 1);
        } else {
          node = pool.Take();
          node->x = x;
          node->y = y;
        }
      }
      node->parent = current;
      node->g = g;
      node->f = f;
      InsertSorted(open, node);
    }
    // current is closed only after all of its neighbours have been handled.
    closed.Insert(current);
  }
  SearchOutcome outcome = OutcomeOf(result);
  outcome.openCount = open.Size();
  outcome.closedCount = closed.Count();
  return outcome;
}

double DijkstraCost(const Grid& grid, const SearchRequest& request) {
  const std::vector<float> costs = grid.NormalisedCosts();
  const double factor = request.diagonalCost ? static_cast<double>(DiagonalFactor()) : 1.0;
  std::vector<double> best(costs.size(), std::numeric_limits<double>::infinity());
  using Entry = std::pair<double, int32_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
  const int32_t startIndex = request.start.y * grid.width + request.start.x;
  best[startIndex] = 0.0;
  queue.push({0.0, startIndex});
  while (!queue.empty()) {
    auto [d, index] = queue.top();
    queue.pop();
    // Entries pushed before a cheaper distance was found are stale and are skipped.
    if (d > best[index]) continue;
    const int32_t cx = index % grid.width, cy = index / grid.width;
    if (cx == request.goal.x && cy == request.goal.y) return d;
    for (const Offset& o : kOffsets) {
      if (o.diagonal && !request.diagonalMoves) continue;
      const int32_t x = cx + o.dx, y = cy + o.dy;
      if (x < 0 || y < 0 || x >= grid.width || y >= grid.height) continue;
      const int32_t next = y * grid.width + x;
      if (costs[next] < 0.0f) continue;
      const double step = o.diagonal ? costs[next] * factor : costs[next];
      if (d + step < best[next]) {
        best[next] = d + step;
        queue.push({best[next], next});
      }
    }
  }
  // Every reachable cell was settled without meeting the goal.
  return -1.0;
}
