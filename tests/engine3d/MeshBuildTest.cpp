#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine3d/MeshAuthoring.h"
#include "engine3d/MeshObjectX.h"

namespace {

// Builds one frame whose corners carry their sequence number as u, then
// returns the u of every draw vertex: the triangles as corner numbers.
std::vector<int> DrawnCorners(std::initializer_list<std::pair<uint32_t, int>> groups) {
  MeshObjectX mesh;
  MeshFrame& frame = AddSourceFrame(mesh);
  int number = 0;
  for (const auto& [code, count] : groups) {
    AddGroupMarker(frame, code);
    for (int k = 0; k < count; ++k, ++number)
      AddSourceVertex(frame, float(number), float(number % 3), 0, float(number), 0, 0xFFFFFF);
  }
  mesh.QuantiseFrames();
  mesh.Build();
  std::vector<int> drawn;
  const EngineList<MeshVertex>& draw = mesh.frames[0].drawVertices;
  for (const MeshVertex& v : draw) drawn.push_back(int(v.u));
  // Room is made once, for exactly the triangles the groups make.
  EXPECT_EQ(draw.Capacity(), draw.Count() + 1);
  return drawn;
}

TEST(MeshBuild, DecodesListsStripsAndFans) {
  struct Case {
    const char* name;
    std::initializer_list<std::pair<uint32_t, int>> groups;
    std::vector<int> triangles;
  } cases[] = {
      {"list", {{kGroupList, 7}}, {0, 1, 2, 3, 4, 5}},
      // GL strip winding: every second triangle swaps its first two corners.
      {"strip", {{kGroupStrip, 5}}, {0, 1, 2, 2, 1, 3, 2, 3, 4}},
      {"fan", {{kGroupFan, 5}}, {0, 1, 2, 0, 2, 3, 0, 3, 4}},
      // A marker starts afresh: no triangle spans two groups.
      {"groups", {{kGroupStrip, 4}, {kGroupFan, 2}, {kGroupList, 3}}, {0, 1, 2, 2, 1, 3, 6, 7, 8}},
  };
  for (const Case& c : cases) EXPECT_EQ(DrawnCorners(c.groups), c.triangles) << c.name;
}

// Large meshes build in time linear in their size: the draw list of a
// 40,000-corner strip is allocated once, at its final size.
TEST(MeshBuild, LargeStripAllocatesItsDrawListOnce) {
  constexpr int kCorners = 40000;
  MeshObjectX mesh;
  MeshFrame& frame = AddSourceFrame(mesh);
  AddGroupMarker(frame, kGroupStrip);
  for (int k = 0; k < kCorners; ++k) AddSourceVertex(frame, float(k % 7), float(k % 2), float(k / 2), 0, 0, 0xFFFFFF);
  mesh.QuantiseFrames();
  mesh.Build();
  const EngineList<MeshVertex>& draw = mesh.frames[0].drawVertices;
  EXPECT_EQ(draw.Count(), 3 * (kCorners - 2));
  EXPECT_EQ(draw.Capacity(), 3 * (kCorners - 2) + 1);
}

TEST(MeshBuild, DrawVerticesDecodeTheCorners) {
  MeshObjectX mesh;
  MeshFrame& frame = AddSourceFrame(mesh);
  AddGroupMarker(frame, kGroupList);
  AddSourceVertex(frame, 0, 0, 0, 0.25f, 0.5f, 0x0080FF, 0, 0, 1);
  AddSourceVertex(frame, 255, 0, 0, 0, 0, 0xFFFFFF, 0, 0, 1);
  AddSourceVertex(frame, 0, 255, 510, 0, 0, 0xFFFFFF, 0, 0, 1);
  mesh.QuantiseFrames();
  mesh.Build();
  const EngineList<MeshVertex>& draw = mesh.frames[0].drawVertices;
  ASSERT_EQ(draw.Count(), 3);
  EXPECT_FLOAT_EQ(draw[0].u, 0.25f);
  EXPECT_FLOAT_EQ(draw[0].v, -0.5f);  // drawn v is negated
  EXPECT_FLOAT_EQ(draw[0].red, 1.0f);
  EXPECT_FLOAT_EQ(draw[0].green, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(draw[0].blue, 0.0f);
  EXPECT_EQ(draw[0].packedColour, 0x0080FFu);
  EXPECT_EQ(draw[0].colourIndex, 1);
  EXPECT_FLOAT_EQ(draw[0].nz, 1.0f);
  EXPECT_FLOAT_EQ(draw[1].x, 255.0f);
  EXPECT_FLOAT_EQ(draw[2].z, 510.0f);
  // The working list starts as frame 0's draw list.
  ASSERT_EQ(mesh.workingVertices.Count(), 3);
  EXPECT_FLOAT_EQ(mesh.workingVertices[2].z, 510.0f);
}

TEST(MeshBuild, ColouredWhenAPaletteEntryIsAColourOtherThanWhite) {
  struct Case {
    std::vector<uint32_t> colours;
    int coloured;
  } cases[] = {{{0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, 0}, {{0xFFFFFF, 0x000000, 0xFFFFFF}, 1}, {{0xFEFFFF, 0xFFFFFF}, 1}};
  for (const Case& c : cases) {
    MeshObjectX mesh;
    MeshFrame& frame = AddSourceFrame(mesh);
    AddGroupMarker(frame, kGroupFan);
    for (uint32_t colour : c.colours) AddSourceVertex(frame, 0, 0, 0, 0, 0, colour);
    mesh.QuantiseFrames();
    mesh.Build();
    EXPECT_EQ(mesh.coloured, c.coloured);
  }
}

TEST(MeshBuild, BoundsOfEachFrame) {
  MeshObjectX mesh;
  for (float lift : {0.0f, 100.0f}) {
    MeshFrame& frame = AddSourceFrame(mesh);
    AddGroupMarker(frame, kGroupList);
    AddSourceVertex(frame, 0, 0, lift, 0, 0, 0xFFFFFF);
    AddSourceVertex(frame, 255, 0, lift, 0, 0, 0xFFFFFF);
    AddSourceVertex(frame, 0, 255, lift, 0, 0, 0xFFFFFF);
  }
  mesh.QuantiseFrames();
  mesh.Build();
  mesh.ComputeBounds();
  for (int f = 0; f < 2; ++f) {
    const MeshFrame& frame = mesh.frames[f];
    EXPECT_FLOAT_EQ(frame.centre[0], 85.0f);
    EXPECT_FLOAT_EQ(frame.centre[1], 85.0f);
    EXPECT_FLOAT_EQ(frame.centre[2], f == 0 ? 0.0f : 100.0f);
    EXPECT_NEAR(frame.radius, std::sqrt(170.0f * 170.0f + 85.0f * 85.0f), 1e-3);
  }
}

// Appending or growing frames copies lists, offset and scale, not bounds.
TEST(MeshFrame, AssignCopiesListsAndQuantisationNotBounds) {
  MeshFrame frame;
  frame.corners.Append(PackedCorner{1, 2, 3, 4, 5, 6, 7});
  frame.sourceVertices.AppendNew()->x = 9;
  frame.offset[1] = 2;
  frame.scale[2] = 3;
  frame.radius = 5;
  frame.centre[0] = 6;
  MeshFrame copy;
  copy.Assign(frame);
  ASSERT_EQ(copy.corners.Count(), 1);
  EXPECT_EQ(copy.corners[0].colourIndex, 7);
  EXPECT_EQ(copy.sourceVertices[0].x, 9);
  EXPECT_EQ(copy.offset[1], 2);
  EXPECT_EQ(copy.scale[2], 3);
  EXPECT_EQ(copy.radius, 0);
  EXPECT_EQ(copy.centre[0], 0);
}

TEST(EngineList, GrowthFollowsTheBuildSettings) {
  EngineList<int> list;
  list.Append(1);
  EXPECT_EQ(list.Capacity(), kGrowArrayFirstCapacity);
  while (list.Count() <= kGrowArrayFirstCapacity) list.Append(list[0]);
  EXPECT_EQ(list.Capacity(), kGrowArrayFirstCapacity + kGrowArrayStep);
  list.Reserve(1000);
  EXPECT_EQ(list.Capacity(), 1001);
  list.Clear();
  EXPECT_EQ(list.Capacity(), 1001);
  list.Free();
  EXPECT_EQ(list.Capacity(), 0);
}

// Vertices added one at a time (run-time objects) move the source list a
// handful of times, where growing by a fixed step would move it once per
// step and copy quadratically much.
TEST(MeshAuthoring, SourceListMovesLogarithmicallyOftenWhileFilling) {
  MeshObjectX mesh;
  MeshFrame& frame = AddSourceFrame(mesh);
  int moves = 0;
  const MeshVertex* storage = nullptr;
  for (int i = 0; i < 100000; ++i) {
    if (i % 1000 == 0)
      AddGroupMarker(frame, kGroupStrip);
    else
      AddSourceVertex(frame, float(i), 0, 0, 0, 0, 0xFFFFFF);
    if (frame.sourceVertices.Items() != storage) ++moves;
    storage = frame.sourceVertices.Items();
  }
  EXPECT_EQ(frame.sourceVertices.Count(), 100000);
  EXPECT_EQ(frame.sourceVertices[99999].x, 99999.0f);
  // Doubling from the smallest first capacity (4) reaches 100,000 in 16 moves.
  EXPECT_LE(moves, 16);
}

}  // namespace
