// The engine's run-time object building, shadow edges and slot collisions,
// without a GL context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine3d/EngineCollision.h"
#include "engine3d/MeshObjectX.h"
#include "engine3d/NormalTable.h"
#include "engine3d/ObjectBuilder.h"
#include "engine3d/Rainbows3D.h"
#include "tests/engine3d/CollideTestMeshes.h"
#include "tests/engine3d/MeshTestFiles.h"

namespace {

class EngineWithoutGL : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<Rainbows3D>(nullptr);
    for (TransformEntry& level : engine_->transforms) ResetTransformEntry(level);
  }
  MeshObjectX& OnlyMesh(int32_t slot) {
    EXPECT_EQ(engine_->slots[slot].meshes.Count(), 1);
    return engine_->slots[slot].meshes[0];
  }
  void AddTriangle(float z = 0) {
    builder_.AddObjectVertex(*engine_, 0, 0, z, 0, 0, 0x0000FF);
    builder_.AddObjectVertex(*engine_, 1, 0, z, 1, 0, 0x00FF00);
    builder_.AddObjectVertex(*engine_, 0, 1, z, 0, 1, 0xFF0000);
  }

  std::unique_ptr<Rainbows3D> engine_;
  ObjectBuilder builder_;
};

using ObjectBuilding = EngineWithoutGL;

TEST_F(ObjectBuilding, CubeIsOneWhiteStripOfFourteenTriangles) {
  builder_.BuildCube(*engine_, 3, 2);
  EXPECT_EQ(builder_.BuildingSlot(), -1);
  EXPECT_EQ(engine_->slots[3].loaded, 1);
  MeshObjectX& mesh = OnlyMesh(3);
  ASSERT_EQ(mesh.frames.Count(), 1);
  const MeshFrame& frame = mesh.frames[0];
  EXPECT_EQ(frame.drawVertices.Count(), 14 * 3);
  EXPECT_EQ(mesh.coloured, 0);
  float low = 10, high = -10;
  for (const MeshVertex& v : frame.drawVertices) {
    EXPECT_EQ(v.packedColour, 0xFFFFFFu);
    EXPECT_EQ(v.red + v.green + v.blue, 3);
    for (float c : {v.x, v.y, v.z}) {
      low = std::min(low, c);
      high = std::max(high, c);
    }
  }
  // Quantising truncates: the upper faces land one step below 1.
  EXPECT_FLOAT_EQ(low, -1);
  EXPECT_NEAR(high, 1, 2.0f / 255);
  EXPECT_GT(frame.radius, 1.7f);

  // After the strip marker, the corners in their order 5, 7, 4, 6, 3, 4, 1,
  // 5, 0, 7, 2, 0, 3, 1, 2, 6 over the cube's corners 0..7.
  const float corners[8][3] = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                               {1, 1, 1},    {1, -1, 1},  {-1, 1, 1},  {-1, -1, 1}};
  const int order[16] = {5, 7, 4, 6, 3, 4, 1, 5, 0, 7, 2, 0, 3, 1, 2, 6};
  ASSERT_EQ(frame.corners.Count(), 17);
  EXPECT_EQ(mesh.palette[frame.corners[0].colourIndex], kGroupStrip);
  for (int i = 0; i < 16; ++i) {
    float position[3];
    frame.CornerPosition(frame.corners[i + 1], position);
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(position[axis], corners[order[i]][axis], 2.0f / 255) << "corner " << i;
  }
}

// A vertex colour of -1, -2 or -3 starts a list, strip or fan group. -4 is
// stored white like every value from 0xFFFFFFFC up; the mesh code walks a
// corner of that value as a marker that starts a fan-like group.
TEST_F(ObjectBuilding, MarkerColoursStartTheirGroups) {
  const struct {
    uint32_t colour;
    int32_t triangles;
    float secondTriangleFirstX;  // strips slide the window, fans keep their first corner
  } cases[] = {{0xFFFFFFFFu, 1, 0}, {0xFFFFFFFEu, 2, 4}, {0xFFFFFFFDu, 2, 2}, {0xFFFFFFFCu, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour);
    builder_.BeginObject(*engine_, 12, kBuildStrip);
    // Two strip corners (no triangle yet), the marker colour, then x = 2..5.
    builder_.AddObjectVertex(*engine_, 0, 0, 0, 0, 0, 0xFFFFFF);
    builder_.AddObjectVertex(*engine_, 1, 1, 0, 0, 0, 0xFFFFFF);
    builder_.AddObjectVertex(*engine_, 9, 9, 9, 0, 0, c.colour);
    const MeshVertex& marker = OnlyMesh(12).frames[0].sourceVertices[3];
    EXPECT_EQ(marker.packedColour, c.colour);
    EXPECT_EQ(marker.red + marker.green + marker.blue, 3);
    for (int i = 2; i <= 5; ++i)
      builder_.AddObjectVertex(*engine_, float(i), float(i % 2), 0, 0, 0, 0xFFFFFF);
    builder_.EndObject(*engine_);
    const MeshFrame& frame = OnlyMesh(12).frames[0];
    ASSERT_EQ(frame.drawVertices.Count(), 3 * c.triangles);
    EXPECT_NEAR(frame.drawVertices[0].x, 2, 0.05f);
    if (c.triangles == 2) {
      EXPECT_NEAR(frame.drawVertices[3].x, c.secondTriangleFirstX, 0.05f);
    }
  }
}

TEST_F(ObjectBuilding, GroupTypesAndMarkerColoursSplitTheTriangles) {
  builder_.BeginObject(*engine_, 1, kBuildList);
  AddTriangle();
  builder_.NewStripGroup(*engine_, kBuildFan);
  for (int i = 0; i < 4; ++i) builder_.AddObjectVertex(*engine_, float(i), float(i % 2), 1, 0, 0, 0xFFFFFF);
  // A colour of -2 is a strip marker.
  builder_.AddObjectVertex(*engine_, 0, 0, 0, 0, 0, 0xFFFFFFFE);
  for (int i = 0; i < 5; ++i) builder_.AddObjectVertex(*engine_, float(i), float(i % 2), 2, 0, 0, 0xFFFFFF);
  builder_.EndObject(*engine_);
  // 1 listed, 2 fanned and 3 stripped triangles.
  const MeshFrame& frame = OnlyMesh(1).frames[0];
  EXPECT_EQ(frame.drawVertices.Count(), 6 * 3);
  // The list's corners keep their colours and texture coordinates.
  EXPECT_FLOAT_EQ(frame.drawVertices[0].red, 1);
  EXPECT_FLOAT_EQ(frame.drawVertices[1].green, 1);
  EXPECT_FLOAT_EQ(frame.drawVertices[2].blue, 1);
  EXPECT_FLOAT_EQ(frame.drawVertices[1].u, 1);
  EXPECT_FLOAT_EQ(frame.drawVertices[2].v, -1);
  EXPECT_EQ(OnlyMesh(1).coloured, 1);
}

TEST_F(ObjectBuilding, NormalModeDecidesTheNormals) {
  struct Case {
    int32_t mode;
    int32_t normalsValid;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    engine_->normalMode = c.mode;
    builder_.BeginObject(*engine_, 2, kBuildStrip);
    AddTriangle();
    builder_.EndObject(*engine_);
    const MeshObjectX& mesh = OnlyMesh(2);
    EXPECT_EQ(mesh.normalsValid, c.normalsValid);
    const MeshVertex& v = mesh.frames[0].drawVertices[0];
    if (c.normalsValid) {
      EXPECT_FLOAT_EQ(std::fabs(v.nz), 1);
    } else {
      // The given (zero) normal: table entry 0.
      EXPECT_FLOAT_EQ(v.nx, NormalTable[0][0]);
      EXPECT_FLOAT_EQ(v.nz, NormalTable[0][2]);
    }
  }
}

TEST_F(ObjectBuilding, TooFewVerticesLeaveALoadedEmptyMesh) {
  builder_.BuildCube(*engine_, 4, 2);
  // The marker and one vertex: two source vertices.
  builder_.BeginObject(*engine_, 4, kBuildStrip);
  EXPECT_EQ(engine_->slots[4].loaded, 0);
  builder_.AddObjectVertex(*engine_, 1, 2, 3, 0, 0, 0xFFFFFF);
  builder_.EndObject(*engine_);
  EXPECT_EQ(engine_->slots[4].loaded, 1);
  EXPECT_EQ(OnlyMesh(4).frames.Count(), 0);
  // The marker and two vertices are quantised but make no triangle.
  builder_.BeginObject(*engine_, 4, kBuildStrip);
  builder_.AddObjectVertex(*engine_, 1, 2, 3, 0, 0, 0xFFFFFF);
  builder_.AddObjectVertex(*engine_, 3, 2, 1, 0, 0, 0xFFFFFF);
  builder_.EndObject(*engine_);
  ASSERT_EQ(OnlyMesh(4).frames.Count(), 1);
  EXPECT_EQ(OnlyMesh(4).frames[0].corners.Count(), 3);
  EXPECT_EQ(OnlyMesh(4).frames[0].drawVertices.Count(), 0);
}

TEST_F(ObjectBuilding, OnlyTheSlotBeingBuiltReceivesVertices) {
  // Nothing is being built: vertices, groups and the end change nothing.
  AddTriangle();
  builder_.NewStripGroup(*engine_, kBuildList);
  builder_.EndObject(*engine_);
  EXPECT_EQ(engine_->slots[0].loaded, 0);
  EXPECT_EQ(engine_->slots[0].meshes.Count(), 0);

  // A second begin moves the build and leaves the first slot unfinished.
  builder_.BeginObject(*engine_, 5, kBuildStrip);
  AddTriangle();
  builder_.BeginObject(*engine_, 6, kBuildStrip);
  AddTriangle(1);
  AddTriangle(2);
  builder_.EndObject(*engine_);
  EXPECT_EQ(engine_->slots[5].loaded, 0);
  EXPECT_EQ(OnlyMesh(5).frames[0].sourceVertices.Count(), 4);
  EXPECT_EQ(engine_->slots[6].loaded, 1);
  EXPECT_EQ(OnlyMesh(6).frames[0].corners.Count(), 7);

  // Slots outside the table end the build instead of indexing it.
  builder_.BeginObject(*engine_, 7, kBuildStrip);
  builder_.BeginObject(*engine_, kObjectSlotCount, kBuildStrip);
  EXPECT_EQ(builder_.BuildingSlot(), -1);
  AddTriangle();
  builder_.EndObject(*engine_);
  EXPECT_EQ(OnlyMesh(7).frames[0].sourceVertices.Count(), 1);
  builder_.BuildCube(*engine_, -1, 2);
  EXPECT_EQ(builder_.BuildingSlot(), -1);
}

TEST_F(ObjectBuilding, RebuildingASlotReplacesItsMeshes) {
  builder_.BuildCube(*engine_, 8, 2);
  engine_->slots[8].meshes.Append();
  engine_->slots[8].ownTexture = 1;
  builder_.BeginObject(*engine_, 8, kBuildStrip);
  AddTriangle();
  builder_.EndObject(*engine_);
  EXPECT_EQ(engine_->slots[8].ownTexture, 0);
  EXPECT_EQ(OnlyMesh(8).frames[0].drawVertices.Count(), 3);
}

// A value a file cannot hold (NaN, an infinity, a span too wide for the
// float scale) makes the ended object an empty mesh, and saving that slot
// fails instead of writing a file that no load accepts. Finite values of
// the same object save and load back.
TEST_F(ObjectBuilding, NonFiniteValuesAreRefusedAndTheSaveSaysSo) {
  const float nan = std::nanf(""), inf = INFINITY;
  const struct {
    const char* name;
    float x0, y1, u2, v2;
    bool saves;
  } cases[] = {
      {"finite", 0, 0, 0, 1, true},
      {"NaN x", nan, 0, 0, 1, false},
      {"infinite y", 0, -inf, 0, 1, false},
      {"NaN u", 0, 0, nan, 1, false},
      {"infinite v", 0, 0, 0, inf, false},
      {"span beyond the float range", -3e38f, 0, 0, 1, false},
  };
  for (const auto& c : cases) {
    builder_.BeginObject(*engine_, 9, kBuildStrip);
    builder_.AddObjectVertex(*engine_, c.x0, 0, 0, 0, 0, 0xFFFFFF);
    builder_.AddObjectVertex(*engine_, 3e38f, c.y1, 0, 1, 0, 0xFFFFFF);
    builder_.AddObjectVertex(*engine_, 0, 1, 0, c.u2, c.v2, 0xFFFFFF);
    builder_.EndObject(*engine_);
    EXPECT_EQ(engine_->slots[9].loaded, 1) << c.name;
    EXPECT_EQ(OnlyMesh(9).frames.Count(), c.saves ? 1 : 0) << c.name;

    const std::string path = TestPath(std::string("nonfinite.xmo"));
    std::remove(path.c_str());
    EXPECT_EQ(engine_->SaveObjectFile(path.c_str(), 9), c.saves) << c.name;
    MeshObject loaded;
    EXPECT_EQ(loaded.LoadFile(path.c_str()), c.saves) << c.name;
  }
}

// Every edge of every triangle of a closed cube has the triangle across it,
// and that triangle points back through an edge with the same two corners.
TEST(ShadowEdges, ClosedCubeHasANeighbourAcrossEveryEdge) {
  MeshObjectX cube;
  AddClosedCube(cube, 1);
  cube.BuildAdjacency();
  const MeshVertex* v = cube.frames[0].drawVertices.Items();
  ASSERT_EQ(cube.shadowEdges.Count(), 36);
  auto same = [](const MeshVertex& a, const MeshVertex& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
  };
  for (int32_t i = 0; i < 36; ++i) {
    const int32_t t = i / 3;
    const int32_t h = cube.shadowEdges[i].neighbour;
    ASSERT_GE(h, 0) << "edge " << i;
    ASSERT_NE(h, t);
    const MeshVertex& p = v[3 * t + i % 3];
    const MeshVertex& q = v[3 * t + (i + 1) % 3];
    bool back = false;
    for (int32_t e = 0; e < 3; ++e) {
      const MeshVertex& r = v[3 * h + e];
      const MeshVertex& s = v[3 * h + (e + 1) % 3];
      if (((same(r, p) && same(s, q)) || (same(r, q) && same(s, p))) &&
          cube.shadowEdges[3 * h + e].neighbour == t)
        back = true;
    }
    EXPECT_TRUE(back) << "edge " << i;
  }
}

// The silhouette edges of the cube lit from outside outline the faces that
// face the light; an open edge of a facing triangle is always one.
TEST(ShadowEdges, SilhouettesOutlineTheLitFaces) {
  MeshObjectX cube;
  AddClosedCube(cube, 1);
  cube.BuildAdjacency();
  const MeshVertex* v = cube.frames[0].drawVertices.Items();
  struct Case {
    const char* name;
    float light[3];
    int facing;
    int silhouettes;
  } cases[] = {
      {"beyond the +x face", {10, 0, 0}, 2, 4},
      {"beyond the +x +y edge", {10, 10, 0}, 4, 6},
      {"beyond a corner", {10, 10, 10}, 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cube.ComputeFacing(v, c.light);
    int facing = 0, silhouettes = 0;
    for (int32_t t = 0; t < 12; ++t) facing += cube.facingFlags[t];
    for (int32_t i = 0; i < 36; ++i) {
      if (cube.shadowEdges[i].silhouette == 0) continue;
      ++silhouettes;
      EXPECT_EQ(cube.facingFlags[i / 3], 1);
      EXPECT_EQ(cube.facingFlags[cube.shadowEdges[i].neighbour], 0);
    }
    EXPECT_EQ(facing, c.facing);
    EXPECT_EQ(silhouettes, c.silhouettes);
  }

  MeshObjectX single;
  MeshFrame& frame = AddSourceFrame(single);
  AddGroupMarker(frame, kGroupList);
  AddSourceVertex(frame, 0, 0, 0, 0, 0, 0xFFFFFF);
  AddSourceVertex(frame, 0, 1, 0, 0, 0, 0xFFFFFF);
  AddSourceVertex(frame, 1, 0, 0, 0, 0, 0xFFFFFF);
  single.QuantiseFrames();
  single.Build();
  single.BuildAdjacency();
  const float front[3] = {0, 0, 5};
  const float back[3] = {0, 0, -5};
  const MeshVertex* corners = single.frames[0].drawVertices.Items();
  single.ComputeFacing(corners, front);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(single.shadowEdges[i].silhouette, 1);
  single.ComputeFacing(corners, back);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(single.shadowEdges[i].silhouette, 0);

  MeshObjectX tooFew;
  MeshFrame& small = AddSourceFrame(tooFew);
  AddGroupMarker(small, kGroupList);
  AddSourceVertex(small, 0, 0, 0, 0, 0, 0xFFFFFF);
  AddSourceVertex(small, 1, 0, 0, 0, 0, 0xFFFFFF);
  tooFew.QuantiseFrames();
  tooFew.Build();
  tooFew.BuildAdjacency();
  EXPECT_EQ(tooFew.shadowEdges.Count(), 0);
}

using SlotCollision = EngineWithoutGL;

TEST_F(SlotCollision, TheTransformStackPlacesTheSlotsMeshes) {
  ObjectSlot& slot = engine_->slots[9];
  AddClosedCube(slot.meshes.Append(), 1);
  AddClosedCube(slot.meshes.Append(), 3);
  // Level 0 moves by (10, 0, 0); level 1 turns 45 degrees about z.
  engine_->transforms[0].translation = {10, 0, 0};
  engine_->transforms[1].rotationCount = 1;
  engine_->transforms[1].rotations[0] = {45, {0, 0, 1}};

  // Rays combine the meshes: the nearest hit ahead, else behind.
  EXPECT_NEAR(CollideRay(*engine_, 9, 0, {-10, 0.2f, 0.1f}, {1, 0, 0}), 17, 0.03f);
  EXPECT_NEAR(CollideRay(*engine_, 9, 0, {10, 0.2f, 0.1f}, {1, 0, 0}), 1, 0.03f);
  EXPECT_NEAR(CollideRay(*engine_, 9, 0, {20, 0.2f, 0.1f}, {1, 0, 0}), -7, 0.03f);
  EXPECT_EQ(CollideRay(*engine_, 9, 0, {-10, 9, 0}, {1, 0, 0}), 0);

  // A point beside the small cube's turned edge: only reached at depth 1.
  const Vector3f nearEdge = {10 + 1.38f, 0, 0};
  const Vector3f boxA = {0.05f, 0, 0}, boxB = {0, 0.05f, 0}, boxC = {0, 0, 0.05f};
  engine_->transformDepth = 0;
  EXPECT_FALSE(CollideSphere(*engine_, 9, 0, 0.05f, nearEdge));
  EXPECT_FALSE(CollideBox(*engine_, 9, 0, nearEdge, boxA, boxB, boxC));
  engine_->transformDepth = 1;
  EXPECT_TRUE(CollideSphere(*engine_, 9, 0, 0.05f, nearEdge));
  EXPECT_TRUE(CollideBox(*engine_, 9, 0, nearEdge, boxA, boxB, boxC));
  // The second, larger mesh answers too.
  EXPECT_TRUE(CollideSphere(*engine_, 9, 0, 0.05f, {10 + 4.2f, 0, 0}));

  // Missing frames and slots outside the table answer no hit.
  for (int32_t slotNumber : {-1, kObjectSlotCount}) {
    EXPECT_FALSE(CollideSphere(*engine_, slotNumber, 0, 100, {0, 0, 0}));
    EXPECT_FALSE(CollideBox(*engine_, slotNumber, 0, {0, 0, 0}, boxA, boxB, boxC));
    EXPECT_EQ(CollideRay(*engine_, slotNumber, 0, {-10, 0, 0}, {1, 0, 0}), 0);
  }
  EXPECT_FALSE(CollideSphere(*engine_, 9, -1, 100, {10, 0, 0}));
  EXPECT_EQ(CollideRay(*engine_, 9, 1, {-10, 0.2f, 0.1f}, {1, 0, 0}), 0);
}

}  // namespace
