/*
 * Tests how QuantiseFrames packs each frame's source vertices into byte corners: per axis, an
 * offset and scale map the frame's coordinate range onto bytes; colours and group codes share one
 * palette addressed by a byte index; texture coordinates come from frame 0; and source normals
 * become table indices. Each test fills a frame with AddSourceFrame, AddGroupMarker and
 * AddSourceVertex, calls QuantiseFrames, then reads the packed frame. A group marker also becomes
 * a corner, so with one leading marker, point k is corner k + 1. Quantising empties the source
 * list and marks normals stale.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine3d/MeshAuthoring.h"
#include "engine3d/MeshObject.h"
#include "engine3d/NormalTable.h"

namespace {

// The low byte is red, as the build decodes 0x0080FF to red 1.0 and green 128/255.
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

// Gives the point zero texture coordinates, so that only its position and colour matter.
void AddPoint(MeshFrame& frame, float x, float y, float z, uint32_t colour = kWhite) {
  AddSourceVertex(frame, x, y, z, 0, 0, colour);
}

// Quantising truncates: the largest coordinate of an axis comes out at just
// under 255 in f32 and is stored as 254, so a cube of edge 2 spans
// -1..0.99216 once packed.
TEST(QuantiseFrames, CubeOfEdgeTwoSpansMinusOneToJustBelowOne) {
  MeshObject mesh;
  MeshFrame& frame = AddSourceFrame(mesh);
  AddGroupMarker(frame, kGroupStrip);
  // Bit 0 of the corner number picks x, bit 1 picks y and bit 2 picks z, so point 0 is (-1, -1,
  // -1) and point 7 is (1, 1, 1), stored as corners 1 and 8.
  for (int corner = 0; corner < 8; ++corner)
    AddPoint(frame, corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f);
  mesh.QuantiseFrames();
  const MeshFrame& packed = mesh.frames[0];
  ASSERT_EQ(packed.corners.Count(), 9);
  const PackedCorner& low = packed.corners[1];   // (-1, -1, -1)
  const PackedCorner& high = packed.corners[8];  // (1, 1, 1)
  EXPECT_EQ(low.x, 0);
  EXPECT_EQ(low.z, 0);
  EXPECT_EQ(high.x, 254);
  EXPECT_EQ(high.y, 254);
  EXPECT_EQ(high.z, 254);
  float position[3];
  packed.CornerPosition(low, position);
  EXPECT_NEAR(position[0], -1.0f, 1e-6);
  packed.CornerPosition(high, position);
  // Worked: 254 steps of 2/255 above -1 give -1 + 1.99216 = 0.99216.
  EXPECT_NEAR(position[0], 0.99216f, 1e-5);
  EXPECT_NEAR(position[2], 0.99216f, 1e-5);
}

TEST(QuantiseFrames, OffsetsAndScalesOfDegenerateFrames) {
  struct Case {
    const char* name;
    bool withVertices;
    float x;
    float scaleX, offsetX;
  } cases[] = {
      // Every vertex at x = 3: scale 1, offset -3, every x byte 0.
      {"flat axis", true, 3.0f, 1.0f, -3.0f},
      // Only markers: min = max = 0.
      {"markers only", false, 0.0f, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    MeshObject mesh;
    MeshFrame& frame = AddSourceFrame(mesh);
    AddGroupMarker(frame, kGroupList);
    if (c.withVertices) {
      AddPoint(frame, c.x, 0, 0);
      AddPoint(frame, c.x, 5, 1);
    }
    // A trailing marker with nothing after it still becomes a corner, and the loop below checks
    // its x byte too.
    AddGroupMarker(frame, kGroupFan);
    mesh.QuantiseFrames();
    const MeshFrame& packed = mesh.frames[0];
    EXPECT_FLOAT_EQ(packed.scale[0], c.scaleX) << c.name;
    EXPECT_FLOAT_EQ(packed.offset[0], c.offsetX) << c.name;
    for (const PackedCorner& corner : packed.corners) EXPECT_EQ(corner.x, 0) << c.name;
  }
}

TEST(QuantiseFrames, SmallestAndLargestCoordinateTakeTheEndBytes) {
  MeshObject mesh;
  MeshFrame& frame = AddSourceFrame(mesh);
  AddGroupMarker(frame, kGroupList);
  AddPoint(frame, 0, 0, 0);
  // A range of exactly 0..255 gives scale 1, so every byte equals its coordinate and the top value
  // keeps 255.
  AddPoint(frame, 51, 0, 0);
  AddPoint(frame, 255, 0, 0);
  mesh.QuantiseFrames();
  const MeshFrame& packed = mesh.frames[0];
  EXPECT_EQ(packed.corners[1].x, 0);
  EXPECT_EQ(packed.corners[2].x, 51);
  EXPECT_EQ(packed.corners[3].x, 255);
  // Markers store no position or normal.
  EXPECT_EQ(packed.corners[0].x, 0);
  EXPECT_EQ(packed.corners[0].normalIndex, 0);
}

TEST(QuantiseFrames, PaletteInOrderOfFirstUseKeptAcrossQuantising) {
  MeshObject mesh;
  MeshFrame& frame = AddSourceFrame(mesh);
  AddGroupMarker(frame, kGroupStrip);
  AddPoint(frame, 0, 0, 0, kRed);
  AddPoint(frame, 1, 0, 0, kGreen);
  // A repeated colour reuses its entry. Entry 0 is the strip code, because the marker comes first.
  AddPoint(frame, 2, 0, 0, kRed);
  mesh.QuantiseFrames();
  ASSERT_EQ(mesh.palette.Count(), 3);
  EXPECT_EQ(mesh.palette[0], kGroupStrip);
  EXPECT_EQ(mesh.palette[1], kRed);
  EXPECT_EQ(mesh.palette[2], kGreen);
  EXPECT_EQ(mesh.frames[0].corners[3].colourIndex, 1);
  EXPECT_EQ(mesh.frames[0].sourceVertices.Count(), 0);

  // New source vertices: existing entries keep their positions.
  AddGroupMarker(mesh.frames[0], kGroupFan);
  AddPoint(mesh.frames[0], 0, 0, 0, kBlue);
  AddPoint(mesh.frames[0], 0, 0, 0, kGreen);
  mesh.QuantiseFrames();
  ASSERT_EQ(mesh.palette.Count(), 5);
  EXPECT_EQ(mesh.palette[3], kGroupFan);
  EXPECT_EQ(mesh.palette[4], kBlue);
  const EngineList<PackedCorner>& corners = mesh.frames[0].corners;
  ASSERT_EQ(corners.Count(), 3);
  EXPECT_EQ(corners[0].colourIndex, 3);
  EXPECT_EQ(corners[1].colourIndex, 4);
  EXPECT_EQ(corners[2].colourIndex, 2);
}

TEST(QuantiseFrames, TextureCoordinatesComeFromFrameZeroMarkersIncluded) {
  MeshObject mesh;
  for (int f = 0; f < 2; ++f) {
    MeshFrame& frame = AddSourceFrame(mesh);
    AddGroupMarker(frame, kGroupList);
    for (int k = 0; k < 3; ++k)
      AddSourceVertex(frame, float(k), float(f), 0, 0.25f * float(k + f * 10), 0.5f + float(k + f * 10), kWhite);
  }
  mesh.QuantiseFrames();
  ASSERT_EQ(mesh.textureU.Count(), 4);
  ASSERT_EQ(mesh.textureV.Count(), 4);
  const float u[4] = {0, 0, 0.25f, 0.5f}, v[4] = {0, 0.5f, 1.5f, 2.5f};
  for (int p = 0; p < 4; ++p) {
    EXPECT_FLOAT_EQ(mesh.textureU[p], u[p]);
    EXPECT_FLOAT_EQ(mesh.textureV[p], v[p]);
  }
  EXPECT_EQ(mesh.normalsValid, 0);
}

TEST(QuantiseFrames, NormalIndexOfTheSourceNormal) {
  MeshObject mesh;
  MeshFrame& frame = AddSourceFrame(mesh);
  AddGroupMarker(frame, kGroupList);
  // The normal (0, 0, 5) is not unit length, yet it still maps to index 5, the +z entry. A zero
  // normal gives index 0.
  AddSourceVertex(frame, 0, 0, 0, 0, 0, kWhite, 0, 0, 5);
  AddSourceVertex(frame, 1, 0, 0, 0, 0, kWhite, -2, 0, 0);
  AddSourceVertex(frame, 2, 0, 0, 0, 0, kWhite, 0, 0, 0);
  mesh.QuantiseFrames();
  const EngineList<PackedCorner>& corners = mesh.frames[0].corners;
  EXPECT_EQ(corners[1].normalIndex, 5);
  EXPECT_FLOAT_EQ(NormalTable[corners[2].normalIndex][0], -1.0f);
  EXPECT_EQ(corners[3].normalIndex, 0);
  for (const PackedCorner& corner : corners) {
    EXPECT_EQ(corner.tangentIndex, 0);
    EXPECT_EQ(corner.binormalIndex, 0);
  }
}

// One byte addresses the palette: beyond 256 entries a colour index would
// wrap onto another entry, possibly a group code. The palette stops growing
// instead, keeping room for the group codes; later colours take the
// nearest colour present.
TEST(QuantiseFrames, PaletteNeverExceedsOneByteAndKeepsGroupCodes) {
  MeshObject mesh;
  MeshFrame& frame = AddSourceFrame(mesh);
  AddGroupMarker(frame, kGroupStrip);
  // 300 distinct colours (0, 3, … 897) plus three group codes need more than 256 entries.
  for (uint32_t i = 0; i < 300; ++i) AddPoint(frame, float(i), 0, 0, i * 3);
  AddGroupMarker(frame, kGroupFan);
  AddGroupMarker(frame, kGroupList);
  // 0x0000FE is nearest to 0x0000FF, which is 85 × 3 and so already in the palette.
  AddPoint(frame, 0, 0, 0, 0x0000FE);  // closest to the stored 0x0000FF
  mesh.QuantiseFrames();
  ASSERT_LE(mesh.palette.Count(), 256);
  const EngineList<PackedCorner>& corners = mesh.frames[0].corners;
  for (int32_t p = 0; p < corners.Count(); ++p) ASSERT_LT(corners[p].colourIndex, mesh.palette.Count());
  EXPECT_EQ(mesh.palette[corners[0].colourIndex], kGroupStrip);
  EXPECT_EQ(mesh.palette[corners[301].colourIndex], kGroupFan);
  EXPECT_EQ(mesh.palette[corners[302].colourIndex], kGroupList);
  for (int32_t p = 1; p <= 300; ++p) EXPECT_FALSE(IsSpecialColour(mesh.palette[corners[p].colourIndex])) << p;
  EXPECT_EQ(mesh.palette[corners[303].colourIndex], 0x0000FFu);
  // Corner 100 is point 99, whose colour 297 entered the palette before it filled.
  EXPECT_EQ(mesh.palette[corners[100].colourIndex], 99u * 3);
}

// A NaN or infinite coordinate must not spoil its axis for the others.
TEST(QuantiseFrames, NonFiniteCoordinatesDoNotSpoilTheAxis) {
  MeshObject mesh;
  MeshFrame& frame = AddSourceFrame(mesh);
  AddGroupMarker(frame, kGroupList);
  // Only the finite values 0 and 255 set the range, giving scale 1. The infinite point takes the
  // top byte, 255.
  AddPoint(frame, NAN, 0, 0);
  AddPoint(frame, 0, 0, 0);
  AddPoint(frame, 255, 0, 0);
  AddPoint(frame, INFINITY, 0, 0);
  mesh.QuantiseFrames();
  const MeshFrame& packed = mesh.frames[0];
  EXPECT_FLOAT_EQ(packed.scale[0], 1.0f);
  EXPECT_FLOAT_EQ(packed.offset[0], 0.0f);
  EXPECT_EQ(packed.corners[1].x, 0);
  EXPECT_EQ(packed.corners[3].x, 255);
  EXPECT_EQ(packed.corners[4].x, 255);
}

}  // namespace
