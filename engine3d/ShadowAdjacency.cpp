// Edge adjacency of a mesh's triangles for its shadow volumes, built once
// per mesh from frame 0. Draw vertices take the identity of the first
// corner within 0.00001 of them on every axis (-1 when none is); two
// triangle edges are neighbours when their ends have the same identities in
// either order. Where more than two edges meet, the earliest triangle's
// edge takes the last of the later ones, and each later edge takes the
// earliest triangle. Corners and edges are sorted once, so large or hostile
// meshes build in n log n, not in the square of their size.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine3d/MeshObjectX.h"

namespace {

constexpr float kSamePlace = 0.00001f;
// Twice the tolerance: two points within it lie in the same or adjacent
// cells, whatever the rounding of the division.
constexpr double kCellSize = 2.0 * kSamePlace;

using Cell = std::array<int64_t, 3>;

int64_t CellIndex(float coordinate) {
  const double index = std::floor(static_cast<double>(coordinate) / kCellSize);
  // Far coordinates share the outermost cells; the exact test still decides.
  return static_cast<int64_t>(std::clamp(index, -4.0e18, 4.0e18));
}

Cell CellOf(const float position[3]) {
  return {CellIndex(position[0]), CellIndex(position[1]), CellIndex(position[2])};
}

bool SamePlace(const float a[3], const MeshVertex& v) {
  return std::fabs(a[0] - v.x) <= kSamePlace && std::fabs(a[1] - v.y) <= kSamePlace &&
         std::fabs(a[2] - v.z) <= kSamePlace;
}

struct PlacedCorner {
  Cell cell;
  int32_t index;
  float position[3];
  bool operator<(const PlacedCorner& other) const {
    return cell != other.cell ? cell < other.cell : index < other.index;
  }
};

// The identity of each draw vertex: the lowest corner index within the
// tolerance, looked for in the 27 cells around the vertex.
std::vector<int32_t> VertexIdentities(const MeshFrame& frame, int32_t vertexCount) {
  std::vector<PlacedCorner> corners(static_cast<size_t>(frame.corners.Count()));
  for (int32_t c = 0; c < frame.corners.Count(); ++c) {
    PlacedCorner& placed = corners[static_cast<size_t>(c)];
    frame.CornerPosition(frame.corners[c], placed.position);
    placed.cell = CellOf(placed.position);
    placed.index = c;
  }
  std::sort(corners.begin(), corners.end());

  std::vector<int32_t> identity(static_cast<size_t>(vertexCount), -1);
  for (int32_t i = 0; i < vertexCount; ++i) {
    const MeshVertex& v = frame.drawVertices[i];
    const float at[3] = {v.x, v.y, v.z};
    const Cell centre = CellOf(at);
    int32_t found = -1;
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy)
        for (int64_t dz = -1; dz <= 1; ++dz) {
          const Cell cell = {centre[0] + dx, centre[1] + dy, centre[2] + dz};
          auto it = std::lower_bound(corners.begin(), corners.end(), cell,
                                     [](const PlacedCorner& c, const Cell& k) { return c.cell < k; });
          // Each cell's corners run in index order: the first match is its lowest.
          for (; it != corners.end() && it->cell == cell; ++it) {
            if (found >= 0 && it->index >= found) break;
            if (SamePlace(it->position, v)) {
              found = it->index;
              break;
            }
          }
        }
    identity[static_cast<size_t>(i)] = found;
  }
  return identity;
}

struct EdgeEnds {
  int64_t key;  // both identities, the smaller first
  int32_t edge;  // 3 x triangle + edge of the triangle
  bool operator<(const EdgeEnds& other) const { return key != other.key ? key < other.key : edge < other.edge; }
};

}  // namespace

void MeshObjectX::BuildAdjacency() {
  if (!shadowEdges.Empty() || frames.Empty()) return;
  const MeshFrame& frame = frames[0];
  const int32_t triangles = frame.drawVertices.Count() / 3;
  shadowEdges.Reserve(3 * triangles);
  for (int32_t i = 0; i < 3 * triangles; ++i) shadowEdges.Append(ShadowEdge{-1, 0});
  if (triangles == 0) return;

  const std::vector<int32_t> identity = VertexIdentities(frame, 3 * triangles);
  std::vector<EdgeEnds> ends(static_cast<size_t>(3 * triangles));
  for (int32_t i = 0; i < 3 * triangles; ++i) {
    const int64_t p = identity[static_cast<size_t>(i)];
    const int64_t q = identity[static_cast<size_t>(i - i % 3 + (i + 1) % 3)];
    // Identities run from -1 up, so each fits 32 bits once moved by one.
    ends[static_cast<size_t>(i)] = {(std::min(p, q) + 1) << 32 | (std::max(p, q) + 1), i};
  }
  std::sort(ends.begin(), ends.end());

  // Within a run of equal ends, in triangle order: an edge not yet paired
  // pairs with every edge of a later triangle in the run.
  for (size_t start = 0; start < ends.size();) {
    size_t stop = start;
    while (stop < ends.size() && ends[stop].key == ends[start].key) ++stop;
    for (size_t a = start; a < stop; ++a) {
      ShadowEdge& edge = shadowEdges[ends[a].edge];
      if (edge.neighbour != -1) continue;
      const int32_t g = ends[a].edge / 3;
      for (size_t b = a + 1; b < stop; ++b) {
        const int32_t h = ends[b].edge / 3;
        if (h <= g) continue;
        edge.neighbour = h;
        shadowEdges[ends[b].edge].neighbour = g;
      }
    }
    start = stop;
  }
}
