// Test grids and two independent answers to compare the planner with: a
// literal search that keeps its open list as a sorted FixedDeque and its
// closed set in a NodeHashTable, step by step as the search is described, and
// a plain Dijkstra in double precision.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pathfind/PlannerParams.h"
#include "runtime/BuildSettings.h"

struct Cell {
  int32_t x;
  int32_t y;
  bool operator==(const Cell&) const = default;
};

struct Grid {
  int32_t width;
  int32_t height;
  std::vector<Number> values;  // row after row

  // Rows of digits, '#' for a blocked cell (value 0).
  static Grid FromRows(const std::vector<const char*>& rows);
  // Costs 1..dearest, a share of cells blocked (start and goal kept open).
  static Grid Random(int32_t width, int32_t height, uint32_t seed, double blockedShare, uint32_t dearest,
                     Cell keepA, Cell keepB);

  Number& At(int32_t x, int32_t y) { return values[static_cast<size_t>(y) * width + x]; }
  // The cell costs after normalisation, computed here independently: -1 for
  // blocked, else value / largest + 1 in single precision.
  std::vector<float> NormalisedCosts() const;
};

struct SearchRequest {
  Cell start;
  Cell goal;
  float weight = 0.0f;
  bool diagonalMoves = false;
  bool diagonalCost = true;

  PlannerParams ParamsFor(const Grid& grid) const;
};

struct SearchOutcome {
  bool found = false;
  std::vector<Cell> path;  // start first
  float cost = -1.0f;
  uint32_t openCount = 0;
  int32_t closedCount = 0;
};

// Configures, resets and searches an AStarPlanner; configured is false when
// the request is refused.
SearchOutcome RunPlanner(const Grid& grid, const SearchRequest& request, bool* configured = nullptr);
SearchOutcome LiteralSearch(const Grid& grid, const SearchRequest& request);
// The cheapest path cost, or -1 when the goal cannot be reached.
double DijkstraCost(const Grid& grid, const SearchRequest& request);

// The single-precision factor of a diagonal step: sqrt(2) one unit up.
float DiagonalFactor();
