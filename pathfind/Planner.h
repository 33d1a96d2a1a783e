// The grid path planner's request, state and queries. A planner is
// configured once per request (which takes all of its memory), reset, searched
// by a derived class, read, and cleared (which gives all nodes back).
//
// Search bookkeeping: the open list is an OpenQueue (f order, earliest among
// equal f) and the closed set is implied by a per-cell node table: each cell
// has at most one node, which is either queued or closed. Both answer
// membership in constant time, so the search costs O(log n) per step.
#pragma once

#include <cstdint>
#include <memory>

#include "pathfind/Node.h"
#include "pathfind/NodeFactory.h"
#include "pathfind/OpenQueue.h"
#include "pathfind/PlannerParams.h"

class Planner {
 public:
  Planner() = default;
  virtual ~Planner();
  Planner(const Planner&) = delete;
  Planner& operator=(const Planner&) = delete;

  // Takes the request: normalises the cost map and sizes the node pool and
  // the lists. Refuses (0) a start or goal outside the map, a start equal to
  // the goal and a map without a passable cell.
  int Configure(const PlannerParams& params);
  virtual void Reset();
  // Answers 1; the path, if any, is the parent chain of Result().
  virtual int Search() = 0;
  // Gives every node back and forgets the result.
  virtual void Clear();

  const Node* Result() const { return result_; }
  float PathCost() const { return result_ ? result_->g : -1.0f; }
  int32_t PathLength() const;
  uint32_t OpenCount() const { return open_.Size(); }
  int32_t ClosedCount() const { return closedCount_; }
  uint8_t Status() const { return status_; }
  int32_t SearchCount() const { return searchCount_; }
  const PlannerParams& Params() const { return params_; }

 protected:
  // Per cell: its normalised cost (-1 when blocked) and 1 + the pool index of
  // its node (0 when the search has not reached it). Kept side by side so a
  // neighbour costs one memory access.
  struct Cell {
    float cost;
    uint32_t node;
  };

  bool Configured() const { return cells_ != nullptr; }
  size_t CellIndex(int32_t x, int32_t y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(params_.width) + static_cast<size_t>(x);
  }
  // Returns every handed-out node to the pool and empties both lists.
  void ReturnNodes();

  uint8_t status_ = 1;
  NodeFactory pool_;
  PlannerParams params_{};
  std::unique_ptr<Cell[]> cells_;
  int32_t searchCount_ = 0;
  OpenQueue open_;
  int32_t closedCount_ = 0;
  Node* result_ = nullptr;

 private:
  // Frees the cost grid and forgets the request.
  void ReleaseGrid();
  bool NormaliseCosts();
  bool SizeSearchState();
};
