// Edge adjacency for shadow volumes on meshes made to stress its rules:
// draw vertices near, between and far from corners (the tolerance and the
// lowest corner), edges shared by one to several triangles in both
// orders, degenerate triangles. Checked against the rule walked pair by
// pair, then on a large grid whose every inner edge has one neighbour.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine3d/MeshObjectX.h"
#include "tests/engine3d/GridMesh.h"

namespace {

// Every draw vertex takes the first corner within 0.00001 on each axis;
// every edge of every triangle is compared with every edge of every later one.
std::vector<int32_t> WalkedNeighbours(const MeshFrame& frame) {
  const int32_t triangles = frame.drawVertices.Count() / 3;
  std::vector<int32_t> identity;
  for (int32_t i = 0; i < 3 * triangles; ++i) {
    int32_t found = -1;
    for (int32_t c = 0; c < frame.corners.Count() && found < 0; ++c) {
      float p[3];
      frame.CornerPosition(frame.corners[c], p);
      const MeshVertex& v = frame.drawVertices[i];
      if (std::fabs(p[0] - v.x) <= 0.00001f && std::fabs(p[1] - v.y) <= 0.00001f &&
          std::fabs(p[2] - v.z) <= 0.00001f)
        found = c;
    }
    identity.push_back(found);
  }
  std::vector<int32_t> neighbour(3 * triangles, -1);
  auto id = [&](int32_t t, int32_t e) { return identity[3 * t + e % 3]; };
  for (int32_t g = 0; g + 1 < triangles; ++g)
    for (int32_t m = 0; m < 3; ++m) {
      if (neighbour[3 * g + m] != -1) continue;
      for (int32_t h = g + 1; h < triangles; ++h)
        for (int32_t e = 0; e < 3; ++e)
          if ((id(h, e) == id(g, m) && id(h, e + 1) == id(g, m + 1)) ||
              (id(h, e) == id(g, m + 1) && id(h, e + 1) == id(g, m))) {
            neighbour[3 * g + m] = h;
            neighbour[3 * h + e] = g;
          }
    }
  return neighbour;
}

std::vector<int32_t> BuiltNeighbours(MeshObjectX& mesh) {
  mesh.BuildAdjacency();
  std::vector<int32_t> neighbour;
  for (int32_t i = 0; i < mesh.shadowEdges.Count(); ++i) neighbour.push_back(mesh.shadowEdges[i].neighbour);
  return neighbour;
}

MeshVertex At(float x, float y, float z) {
  MeshVertex v{};
  v.x = x, v.y = y, v.z = z;
  return v;
}

// Corners one step of `scale` apart on a small lattice, some repeated; draw
// vertices at corners moved by up to 1.5 tolerances, or nowhere near one.
void FillRandomFrame(MeshFrame& frame, std::mt19937& random, float scale, int triangles) {
  frame.scale[0] = frame.scale[1] = frame.scale[2] = scale;
  std::uniform_int_distribution<int> byte(0, 3);
  for (int c = 0; c < 24; ++c) {
    PackedCorner corner{};
    corner.x = static_cast<uint8_t>(byte(random));
    corner.y = static_cast<uint8_t>(byte(random));
    corner.z = static_cast<uint8_t>(byte(random));
    frame.corners.Append(corner);
  }
  std::uniform_int_distribution<int> pick(0, 23), kind(0, 9);
  std::uniform_real_distribution<float> nudge(-1.5e-5f, 1.5e-5f);
  for (int i = 0; i < 3 * triangles; ++i) {
    float p[3];
    frame.CornerPosition(frame.corners[pick(random)], p);
    const int k = kind(random);
    if (k == 0) p[0] += 1.0f;  // no corner there
    if (k >= 7) p[k - 7] += nudge(random);
    frame.drawVertices.Append(At(p[0], p[1], p[2]));
  }
}

TEST(ShadowAdjacency, MatchesTheRuleWalkedPairByPair) {
  std::mt19937 random(20261215);
  for (const float scale : {1e-5f, 0.7e-5f, 1.0f}) {
    for (int round = 0; round < 40; ++round) {
      MeshObjectX mesh;
      mesh.frames.Append(MeshFrame());
      FillRandomFrame(mesh.frames[0], random, scale, 30);
      const std::vector<int32_t> expected = WalkedNeighbours(mesh.frames[0]);
      ASSERT_EQ(BuiltNeighbours(mesh), expected) << "scale " << scale << ", round " << round;
    }
  }
}

// A 100 x 200 grid of squares, two triangles each: 40,000 triangles, every
// inner edge shared by two of them. How the build's time grows with the
// mesh is measured in bench/engine3d.
TEST(ShadowAdjacency, LargeGridPairsEveryInnerEdge) {
  constexpr int kColumns = 100, kRows = 200;
  MeshObjectX mesh = GridMesh(kColumns, kRows);
  const std::vector<int32_t> neighbour = BuiltNeighbours(mesh);
  int open = 0;
  for (const int32_t n : neighbour) open += n < 0;
  EXPECT_EQ(open, 2 * (kColumns + kRows)) << "only the border's edges are open";
  // Square (x, y)'s first triangle meets its second across the diagonal.
  EXPECT_EQ(neighbour[2], 1);
  EXPECT_EQ(neighbour[3], 0);
}

}  // namespace
