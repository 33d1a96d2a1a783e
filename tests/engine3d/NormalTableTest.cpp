#include "engine3d/NormalTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

int FindEntry(double x, double y, double z) {
  for (int i = 0; i < kNormalCount; ++i)
    if (std::fabs(NormalTable[i][0] - x) < 1e-6 && std::fabs(NormalTable[i][1] - y) < 1e-6 &&
        std::fabs(NormalTable[i][2] - z) < 1e-6)
      return i;
  return -1;
}

// Entries the file format pins by position.
TEST(NormalTable, PinnedEntries) {
  struct Case {
    int index;
    double x, y, z;
  } cases[] = {{0, -0.525731, 0, 0.850651}, {5, 0, 0, 1}, {161, -0.688191, -0.587785, -0.425325}};
  for (const Case& c : cases) EXPECT_EQ(FindEntry(c.x, c.y, c.z), c.index);
}

// The table is a subdivided icosahedron: unit vectors, closed under every
// sign change and cyclic exchange of the axes. A mistyped digit or sign
// breaks that closure.
TEST(NormalTable, UnitVectorsClosedUnderTheIcosahedronSymmetries) {
  for (int i = 0; i < kNormalCount; ++i) {
    const float* t = NormalTable[i];
    EXPECT_NEAR(std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]), 1.0, 2e-6) << i;
    for (int signs = 0; signs < 8; ++signs) {
      const double s[3] = {signs & 1 ? -t[0] : t[0], signs & 2 ? -t[1] : t[1], signs & 4 ? -t[2] : t[2]};
      EXPECT_GE(FindEntry(s[0], s[1], s[2]), 0) << i;
      EXPECT_GE(FindEntry(s[1], s[2], s[0]), 0) << i;
    }
  }
}

TEST(NearestNormalIndex, EveryEntryScaledFindsItself) {
  for (int i = 0; i < kNormalCount; ++i) {
    const float* t = NormalTable[i];
    const float exact[3] = {t[0], t[1], t[2]};
    const float scaled[3] = {t[0] * 7.5f, t[1] * 7.5f, t[2] * 7.5f};
    EXPECT_EQ(NearestNormalIndex(exact), i);
    EXPECT_EQ(NearestNormalIndex(scaled), i);
  }
}

TEST(NearestNormalIndex, ZeroVectorGivesEntryZero) {
  const float zero[3] = {0, 0, 0};
  EXPECT_EQ(NearestNormalIndex(zero), 0);
}

// Against an independent oracle: the entry with the largest dot product.
TEST(NearestNormalIndex, PicksTheLargestDotProduct) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-1, 1);
  for (int n = 0; n < 2000; ++n) {
    const float v[3] = {coordinate(random), coordinate(random), coordinate(random)};
    const double length = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    if (length < 0.01) continue;
    double best = -2, second = -2;
    int bestIndex = -1;
    for (int i = 0; i < kNormalCount; ++i) {
      const double dot = (v[0] * double(NormalTable[i][0]) + v[1] * double(NormalTable[i][1]) +
                          v[2] * double(NormalTable[i][2])) / length;
      if (dot > best) {
        second = best;
        best = dot;
        bestIndex = i;
      } else if (dot > second) {
        second = dot;
      }
    }
    if (best - second < 1e-5) continue;  // too close to call in f32
    EXPECT_EQ(NearestNormalIndex(v), bestIndex);
  }
}

TEST(TriangleTangentBasis, TextureAxesInMeshSpace) {
  const float c0[3] = {0, 0, 0}, c1[3] = {2, 0, 0}, c2[3] = {0, 4, 0};
  struct Case {
    float t0[2], t1[2], t2[2];
    float tangent[3], binormal[3];
  } cases[] = {
      // u along x, v along y: one texture unit spans 2 and 4 units.
      {{0, 0}, {1, 0}, {0, 1}, {2, 0, 0}, {0, 4, 0}},
      // u and v swapped.
      {{0, 0}, {0, 1}, {1, 0}, {0, 4, 0}, {2, 0, 0}},
      // u running backwards along x.
      {{1, 0}, {0, 0}, {1, 1}, {-2, 0, 0}, {0, 4, 0}},
  };
  for (const Case& c : cases) {
    float tangent[3] = {9, 9, 9}, binormal[3] = {9, 9, 9};
    TriangleTangentBasis(c0, c1, c2, c.t0, c.t1, c.t2, tangent, binormal);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_FLOAT_EQ(tangent[axis], c.tangent[axis]);
      EXPECT_FLOAT_EQ(binormal[axis], c.binormal[axis]);
    }
  }
}

TEST(TriangleTangentBasis, DegenerateMappingWritesNothing) {
  const float c0[3] = {0, 0, 0}, c1[3] = {1, 0, 0}, c2[3] = {0, 1, 0};
  // Collinear texture coordinates, and a determinant below the limit.
  const float cases[][3][2] = {{{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {0.001f, 0}, {0, 0.005f}}};
  for (const auto& t : cases) {
    float tangent[3] = {9, 9, 9}, binormal[3] = {9, 9, 9};
    TriangleTangentBasis(c0, c1, c2, t[0], t[1], t[2], tangent, binormal);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_EQ(tangent[axis], 9);
      EXPECT_EQ(binormal[axis], 9);
    }
  }
}

}  // namespace
