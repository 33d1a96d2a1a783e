#include "pathfind/Planner.h"

#include <algorithm>
#include <cfloat>
#include <new>

#include "runtime/core/NumberConvert.h"

Planner::~Planner() { Clear(); }

int Planner::Configure(const PlannerParams& params) {
  const auto inMap = [&](int32_t x, int32_t y) {
    return InRange(x, params.width) && InRange(y, params.height);
  };
  if (!inMap(params.startX, params.startY) || !inMap(params.goalX, params.goalY)) return 0;
  if (params.startX == params.goalX && params.startY == params.goalY) return 0;
  // Node indices and counts are 32-bit.
  if (static_cast<int64_t>(params.width) * params.height > INT32_MAX || !params.map) return 0;

  if (cells_) ReleaseGrid();
  params_ = params;
  if (!NormaliseCosts() || !SizeSearchState()) {
    ReleaseGrid();
    return 0;
  }
  result_ = nullptr;
  // NaN counts as 0: the search order needs comparable keys.
  params_.weight = params.weight > 0.0f ? std::min(params.weight, 1.0f) : 0.0f;
  searchCount_ = 0;
  status_ = 1;
  return 1;
}

// Blocked cells become -1; passable ones v / largest + 1, so the costs lie in
// (1, 2] with the dearest cell costing 2. Values that are not finite as f32
// count as blocked: they would make every comparison of the search fail.
bool Planner::NormaliseCosts() {
  const size_t count = static_cast<size_t>(params_.width) * static_cast<size_t>(params_.height);
  cells_.reset(new (std::nothrow) Cell[count]);
  if (!cells_) return false;
  float largest = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    const Number value = params_.map[i];
    float cost = -1.0f;
    if (value > 0) {
      // Rounded to single precision first: tiny values become 0 (blocked),
      // values that round to infinity are not finite.
      const float single = static_cast<float>(value);
      if (single > 0.0f && single <= FLT_MAX) {
        cost = single;
        largest = std::max(largest, cost);
      }
    }
    cells_[i] = Cell{cost, 0};
  }
  if (largest <= 0.0f) return false;
  for (size_t i = 0; i < count; ++i)
    if (cells_[i].cost > 0.0f) cells_[i].cost = cells_[i].cost / largest + 1.0f;
  return true;
}

// Pool and open list default to one entry per cell, which no search can
// exceed since each cell has at most one node.
bool Planner::SizeSearchState() {
  const int32_t cellCount = params_.width * params_.height;
  const int32_t poolSize = params_.nodePoolSize > 0 ? params_.nodePoolSize : cellCount;
  const int32_t openSize = params_.openCapacity > 0 ? params_.openCapacity : cellCount;
  closedCount_ = 0;
  return pool_.Reserve(poolSize) &&
         open_.Reserve(static_cast<uint32_t>(openSize), static_cast<uint32_t>(poolSize));
}

void Planner::ReleaseGrid() {
  cells_.reset();
  pool_.Release();
  open_.Release();
  closedCount_ = 0;
  searchCount_ = 0;
  result_ = nullptr;
  params_ = PlannerParams{};
}

void Planner::Reset() {
  status_ = 0;
  searchCount_ = 0;
  result_ = nullptr;
}

void Planner::Clear() {
  ReturnNodes();
  result_ = nullptr;
  status_ = 1;
}

void Planner::ReturnNodes() {
  const int32_t handedOut = pool_.HandedOut();
  const Node* nodes = pool_.Data();
  for (int32_t i = 0; i < handedOut; ++i) cells_[CellIndex(nodes[i].x, nodes[i].y)].node = 0;
  pool_.GiveBack(handedOut);
  open_.Clear();
  closedCount_ = 0;
}

int32_t Planner::PathLength() const {
  int32_t length = 0;
  for (const Node* n = result_; n; n = n->parent) ++length;
  return length;
}
