#include <gtest/gtest.h>

#include "engine3d/MeshAuthoring.h"
#include "engine3d/MeshObject.h"
#include "engine3d/NormalTable.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kPlusX = 52, kPlusY = 32, kPlusZ = 5, kMinusZ = 84;

// Counts the calls of the virtual build.
class CountingMesh : public MeshObject {
 public:
  void Build() override { ++builds; }
  int builds = 0;
};

struct Corner {
  float x, y, z, u, v;
};

void AddGroup(MeshFrame& frame, uint32_t code, std::initializer_list<Corner> corners) {
  AddGroupMarker(frame, code);
  for (const Corner& c : corners) AddSourceVertex(frame, c.x, c.y, c.z, c.u, c.v, kWhite);
}

int NormalOf(const MeshObject& mesh, int frame, int p) { return mesh.frames[frame].corners[p].normalIndex; }

TEST(TableIndices, AxisEntries) {
  // The indices used below, checked against the table itself.
  const struct {
    int index;
    float x, y, z;
  } axes[] = {{kPlusX, 1, 0, 0}, {kPlusY, 0, 1, 0}, {kPlusZ, 0, 0, 1}, {kMinusZ, 0, 0, -1}};
  for (const auto& a : axes) {
    EXPECT_EQ(NormalTable[a.index][0], a.x);
    EXPECT_EQ(NormalTable[a.index][1], a.y);
    EXPECT_EQ(NormalTable[a.index][2], a.z);
  }
}

// The face normal is (c2 - c1) x (c1 - c0): a triangle running
// counter-clockwise seen from +z faces -z.
TEST(ComputeNormals, FlatNormalOfOneTriangle) {
  CountingMesh mesh;
  AddGroup(AddSourceFrame(mesh), kGroupList, {{0, 0, 0, 0, 0}, {255, 0, 0, 0, 0}, {0, 255, 0, 0, 0}});
  mesh.QuantiseFrames();
  mesh.ComputeNormals(true, false, false);
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(NormalOf(mesh, 0, p), kMinusZ);
  EXPECT_EQ(mesh.normalsValid, 1);
  EXPECT_EQ(mesh.builds, 1);
}

// Every second triangle of a strip winds the other way; its face normal is
// negated, so a flat strip gives all four corners the same normal (without
// the flip the middle corners would sum to zero).
TEST(ComputeNormals, StripFlipsEverySecondTriangle) {
  MeshObject mesh;
  AddGroup(AddSourceFrame(mesh), kGroupStrip,
           {{0, 0, 0, 0, 0}, {255, 0, 0, 0, 0}, {0, 255, 0, 0, 0}, {255, 255, 0, 0, 0}});
  mesh.QuantiseFrames();
  mesh.ComputeNormals(true, false, false);
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(NormalOf(mesh, 0, p), kMinusZ) << p;
}

// A roof: two faces leaning +y and -y meet at the ridge corner R. Smooth
// normals share R's sum (pointing up, +z); flat ones keep each face's own.
TEST(ComputeNormals, SmoothSharesCornersAtEqualQuantisedPositions) {
  for (bool smooth : {false, true}) {
    MeshObject mesh;
    AddGroup(AddSourceFrame(mesh), kGroupList,
             {{0, 0, 0, 0, 0}, {0, 1, 1, 0, 0}, {2, 0, 0, 0, 0},     // faces (0, -1, 1)
              {0, 2, 0, 0, 0}, {2, 2, 0, 0, 0}, {0, 1, 1, 0, 0}});  // faces (0, 1, 1)
    mesh.QuantiseFrames();
    mesh.ComputeNormals(true, smooth, false);
    const int ridgeA = NormalOf(mesh, 0, 2), ridgeB = NormalOf(mesh, 0, 6);
    if (smooth) {
      EXPECT_EQ(ridgeA, kPlusZ);
      EXPECT_EQ(ridgeB, kPlusZ);
    } else {
      EXPECT_LT(NormalTable[ridgeA][1], -0.4f);
      EXPECT_GT(NormalTable[ridgeB][1], 0.4f);
    }
    // Corners away from the ridge keep their face's normal either way.
    EXPECT_LT(NormalTable[NormalOf(mesh, 0, 1)][1], -0.4f);
    EXPECT_GT(NormalTable[NormalOf(mesh, 0, 4)][1], 0.4f);
  }
}

// Corners are shared within a frame only: frame 1 has the roof's second
// face and a zero-area triangle (so that its ridge bytes equal frame 0's)
// and keeps that face's normal at the ridge.
TEST(ComputeNormals, FramesNeverShareCorners) {
  MeshObject mesh;
  AddGroup(AddSourceFrame(mesh), kGroupList,
           {{0, 0, 0, 0, 0}, {0, 1, 1, 0, 0}, {2, 0, 0, 0, 0}, {0, 2, 0, 0, 0}, {2, 2, 0, 0, 0}, {0, 1, 1, 0, 0}});
  AddGroup(AddSourceFrame(mesh), kGroupList,
           {{0, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {0, 2, 0, 0, 0}, {2, 2, 0, 0, 0}, {0, 1, 1, 0, 0}});
  mesh.QuantiseFrames();
  mesh.ComputeNormals(true, true, false);
  EXPECT_EQ(NormalOf(mesh, 0, 6), kPlusZ);
  EXPECT_GT(NormalTable[NormalOf(mesh, 1, 6)][1], 0.4f);
}

// Tangents follow the texture axes with v negated as drawn: u along +x and
// v along +y give tangent +x and binormal -y.
TEST(ComputeNormals, TangentsAndBinormalsOfATexturedTriangle) {
  MeshObject mesh;
  AddGroup(AddSourceFrame(mesh), kGroupList, {{0, 0, 0, 0, 0}, {255, 0, 0, 1, 0}, {0, 255, 0, 0, 1}});
  mesh.QuantiseFrames();
  mesh.ComputeNormals(true, false, true);
  for (int p = 1; p <= 3; ++p) {
    const PackedCorner& corner = mesh.frames[0].corners[p];
    EXPECT_EQ(corner.tangentIndex, kPlusX);
    EXPECT_EQ(NormalTable[corner.binormalIndex][1], -1.0f);
  }
  EXPECT_EQ(mesh.tangentsValid, 1);
}

// Normals are computed only when not current; tangents once per mesh (a
// flag of their own, not a guess from the first corner's indices).
TEST(ComputeNormals, CurrentNormalsAndTangentsAreNotRecomputed) {
  CountingMesh mesh;
  AddGroup(AddSourceFrame(mesh), kGroupList, {{0, 0, 0, 0, 0}, {255, 0, 0, 0, 0}, {0, 255, 0, 0, 0}});
  mesh.QuantiseFrames();
  mesh.normalsValid = 1;  // as after a native load
  mesh.frames[0].corners[1].normalIndex = 7;
  mesh.ComputeNormals(true, false, false);
  EXPECT_EQ(mesh.builds, 0);
  EXPECT_EQ(NormalOf(mesh, 0, 1), 7);

  // The texture mapping is degenerate: tangent indices stay 0.
  mesh.ComputeNormals(true, false, true);
  EXPECT_EQ(mesh.builds, 1);
  EXPECT_EQ(NormalOf(mesh, 0, 1), 7);
  EXPECT_EQ(mesh.frames[0].corners[1].tangentIndex, 0);
  mesh.ComputeNormals(true, true, true);
  EXPECT_EQ(mesh.builds, 1);

  // Quantising makes both stale again.
  mesh.frames[0].sourceVertices.Append(MeshVertex{});
  mesh.QuantiseFrames();
  EXPECT_EQ(mesh.normalsValid, 0);
  EXPECT_EQ(mesh.tangentsValid, 0);
}

TEST(ComputeNormals, NothingForAMeshWithoutCorners) {
  CountingMesh mesh;
  mesh.ComputeNormals(true, true, true);
  AddSourceFrame(mesh);
  mesh.ComputeNormals(true, true, true);
  EXPECT_EQ(mesh.builds, 0);
  EXPECT_EQ(mesh.normalsValid, 0);
}

}  // namespace
