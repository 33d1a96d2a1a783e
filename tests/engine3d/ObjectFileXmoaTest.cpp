#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine3d/MeshObjectX.h"
#include "engine3d/ObjectFileNative.h"
#include "engine3d/ObjectFileXmoa.h"
#include "tests/engine3d/MeshTestFiles.h"

namespace {

// One red triangle, two frames. The coordinates are chosen so that
// quantising is exact: frame 0 spans 255 units per axis (scale 1), frame 1
// spans 510 (scale 2).
const char* const kTriangleV10 =
    "XMOA 1.0\n"
    "3  0 0  1 0  0.5 1\n"
    "1  255 0 0 3  0 0  1 1  2 2\n"
    "2\n"
    "3  1 2 3   256 2 3   1 257 3\n"
    "3  10 -4 7  520 100 7  10 506 7\n";

const char* const kTriangleV11 =
    "XMOA 1.1 # with normals\r\n"
    "3  0 0  1 0  0.5 1\r\n"
    "1  255 0 0 3  0 0  1 1  2 2\r\n"
    "2\r\n"
    "3  1 2 3 0 0 1   256 2 3 1 0 0   1 257 3 0 1 0\r\n"
    "3  10 -4 7 0 0 1  520 100 7 1 0 0  10 506 7 0 1 0\r\n";

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
}

// The native file the triangle quantises to; float fields as bit patterns.
// normals: the normal index of the three corners (the same in both frames).
std::vector<uint8_t> EquivalentNativeFile(const uint8_t normals[3]) {
  const uint32_t red = kHandheld ? 0x000000FD : 0x000000FF;
  std::vector<uint8_t> out = {0x17, 0xB3, 0xC6, 0x00, 0x52, 0xB8, 0x1E, 0x85, 0xEB, 0x51, 0xF0, 0x3F};
  for (uint32_t field : {2u, 2u, 4u}) PutU32(out, field);  // F, P, T
  for (uint32_t field : {0xFFFFFFFDu, red}) PutU32(out, field);
  // Texture coordinates of the marker and the three corners.
  for (uint32_t field : {0u, 0u, 0u, 0u, 0x3F800000u, 0u, 0x3F000000u, 0x3F800000u}) PutU32(out, field);
  const uint32_t offsets[2][3] = {{0xBF800000, 0xC0000000, 0xC0400000},  // -1, -2, -3
                                  {0xC0A00000, 0x40000000, 0xC0E00000}}; // -5, 2, -7
  const uint32_t scales[2][3] = {{0x3F800000, 0x3F800000, 0x3F800000},   // 1, 1, 1
                                 {0x40000000, 0x40000000, 0x3F800000}};  // 2, 2, 1
  const uint8_t ys[2] = {0, 52};
  for (int f = 0; f < 2; ++f) {
    PutU32(out, 4);
    for (uint32_t field : offsets[f]) PutU32(out, field);
    for (uint32_t field : scales[f]) PutU32(out, field);
    const uint8_t corners[4][5] = {
        {0, 0, 0, 0, 0}, {0, 0, 0, normals[0], 1}, {255, ys[f], 0, normals[1], 1}, {0, 255, 0, normals[2], 1}};
    for (const auto& corner : corners) out.insert(out.end(), corner, corner + 5);
  }
  return out;
}

std::string ManyEmptyPolygonsAndFrames(int count) {
  std::string text = "XMOA 1 0 " + std::to_string(count);
  for (int i = 0; i < count; ++i) text += " 0 0 0 0";
  text += " " + std::to_string(count);
  for (int i = 0; i < count; ++i) text += " 0";
  return text;
}

// One polygon of n corners, all on vertex 0, in the given number of frames.
std::string FanInFrames(int corners, int frames) {
  std::string text = "XMOA 1 0 1 0 0 0 " + std::to_string(corners);
  for (int i = 0; i < corners; ++i) text += " 0 0";
  text += " " + std::to_string(frames);
  for (int f = 0; f < frames; ++f) text += " 1 0 0 0";
  return text;
}

class XmoaObjectFile : public ::testing::Test {
 protected:
  void SetUp() override { DeleteErrorLog(); }

  bool ReadText(XmoaReader& reader, const std::string& text) { return reader.ReadText(text.data(), text.size()); }

  void ExpectRefused(const std::string& text) {
    DeleteErrorLog();
    const std::string path = WriteTestFile("refused.xmoa", text);
    MeshObject mesh;
    EXPECT_FALSE(mesh.LoadFile(path.c_str())) << text;
    EXPECT_EQ(mesh.frames.Count(), 0) << text;
    EXPECT_EQ(ErrorLogText(), "# read error\r\n" + path + "\r\n") << text;
  }
};

TEST_F(XmoaObjectFile, EachVersionLoadsToTheSameMeshAsTheNativeFile) {
  const uint8_t noNormals[3] = {0, 0, 0}, tableNormals[3] = {5, 52, 32};
  struct Case {
    const char* text;
    const uint8_t* normals;
  } cases[] = {{kTriangleV10, noNormals}, {kTriangleV11, tableNormals}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> native = EquivalentNativeFile(c.normals);
    MeshObject fromText, fromNative;
    ASSERT_TRUE(fromText.LoadFile(WriteTestFile("triangle.xmoa", c.text).c_str()));
    ASSERT_TRUE(fromNative.LoadFile(WriteTestFile("triangle.xmo", native).c_str()));
    EXPECT_EQ(EncodeNativeObject(fromText), native);
    EXPECT_EQ(EncodeNativeObject(fromNative), native);
    EXPECT_EQ(fromText.normalsValid, 0);
    EXPECT_EQ(fromNative.normalsValid, 1);
  }
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(XmoaObjectFile, MagicAndVersion) {
  struct Case {
    const char* text;
    bool read;
    bool normals;
  } cases[] = {
      {"XMOA 1.1 0 0 1 1 1 2 3 4 5 6", true, true},
      {"XMOA 1.0 0 0 1 1 1 2 3 4 5 6", true, false},
      {"XMOA 1 0 0 1 1 1 2 3 4 5 6", true, false},
      {"XMOA 1.2 0 0 0", false, false},
      {"xmoa 1 0 0 0", false, false},
      {"XMOAX 1 0 0 0", false, false},
      {"XMOA#1 0 0 0\n1 0 0 0", true, false},  // the magic ends at the comment mark
      {"", false, false},
      {"# nothing but a comment\n", false, false},
      {"XMOA", true, false},  // missing counts read as 0: no frames
  };
  for (const Case& c : cases) {
    XmoaReader reader;
    EXPECT_EQ(ReadText(reader, c.text), c.read) << c.text;
    if (!c.read || reader.frames.Empty()) continue;
    const XmoaVertex& v = reader.frames[0][0];
    EXPECT_EQ(v.z, 3) << c.text;
    EXPECT_EQ(v.nz, c.normals ? 6 : 0) << c.text;
  }
}

TEST_F(XmoaObjectFile, TokensCountsAndComments) {
  XmoaReader reader;
  // Count 2.9 reads 2 pairs; a negative polygon count reads none; the frame
  // count 1 sits right before a comment mark; a 2000-digit token is cut to
  // the buffer and still reads as a number.
  const std::string longNumber = "1." + std::string(2000, '0');
  const std::string text = "XMOA " + longNumber + " 2.9 0.5 0.25 7 8\t-3\n1#one frame\n2 1 2 3 4 5 6 # end\n";
  ASSERT_TRUE(ReadText(reader, text));
  ASSERT_EQ(reader.textureCoordinates.Count(), 2);
  EXPECT_FLOAT_EQ(reader.textureCoordinates[0].v, 0.25f);
  EXPECT_FLOAT_EQ(reader.textureCoordinates[1].u, 7);
  EXPECT_EQ(reader.polygons.Count(), 0);
  ASSERT_EQ(reader.frames.Count(), 1);
  ASSERT_EQ(reader.frames[0].Count(), 2);
  EXPECT_FLOAT_EQ(reader.frames[0][1].z, 6);

  // A comment skip stops after 511 characters; the rest of a longer line
  // is read on as tokens.
  const std::string longComment = "XMOA 1 0 0 #" + std::string(510, 'x') + " 1 1 0 0 0\n";
  ASSERT_TRUE(ReadText(reader, longComment));
  ASSERT_EQ(reader.frames.Count(), 1);
  EXPECT_EQ(reader.frames[0].Count(), 1);
}

TEST_F(XmoaObjectFile, PolygonsBecomeFans) {
  const std::string path = WriteTestFile(
      "fans.xmoa",
      "XMOA 1 0\n"
      "3  255 255 255 3  0 0  1 0  2 0   0 0 255 3  2 0  1 0  0 0   9 9 9 2  0 0 1 0\n"
      "2  3  0 0 0  255 0 0  0 255 0   3  0 0 0  255 0 0  0 255 0\n");
  MeshObjectX mesh;
  ASSERT_TRUE(mesh.LoadFile(path.c_str()));
  ASSERT_EQ(mesh.frames.Count(), 2);
  const EngineList<PackedCorner>& corners = mesh.frames[1].corners;
  ASSERT_EQ(corners.Count(), 4 + 4 + 3);
  // Marker, then the polygon's corners, per polygon in file order.
  EXPECT_EQ(mesh.palette[corners[0].colourIndex], kGroupFan);
  EXPECT_EQ(mesh.palette[corners[4].colourIndex], kGroupFan);
  EXPECT_EQ(mesh.palette[corners[8].colourIndex], kGroupFan);
  // Shared vertices are quantised separately, to equal bytes.
  EXPECT_EQ(corners[1].x, corners[7].x);
  EXPECT_EQ(corners[3].y, corners[5].y);
  // Without texture coordinates every corner gets (0, 0).
  for (int p = 0; p < mesh.textureU.Count(); ++p) EXPECT_EQ(mesh.textureU[p] + mesh.textureV[p], 0);
  mesh.Build();
  // Two triangles; the two-corner polygon draws nothing.
  EXPECT_EQ(mesh.frames[0].drawVertices.Count(), 6);
}

// The handheld packs each channel scaled onto 0..253.
TEST_F(XmoaObjectFile, PolygonColourPacking) {
  struct Case {
    int channel;
    uint32_t desktop, handheld;
  } cases[] = {{255, 255, 253}, {254, 254, 252}, {128, 128, 126}, {127, 127, 126},
               {64, 64, 63},    {2, 2, 1},       {1, 1, 0},       {0, 0, 0}};
  for (const Case& c : cases) {
    const std::string text = "XMOA 1 0 1 " + std::to_string(c.channel) + " " + std::to_string(c.channel + 256) +
                             " 255 3 0 0 1 0 2 0 1 3 0 0 0 1 0 0 0 1 0";
    MeshObject mesh;
    ASSERT_TRUE(mesh.LoadFile(WriteTestFile("colour.xmoa", text).c_str()));
    ASSERT_EQ(mesh.palette.Count(), 2);
    const uint32_t channel = kHandheld ? c.handheld : c.desktop;
    const uint32_t blue = kHandheld ? 253 : 255;
    EXPECT_EQ(mesh.palette[1], channel | channel << 8 | blue << 16) << c.channel;
  }
}

TEST_F(XmoaObjectFile, HostileFilesAreRefused) {
  const std::string texts[] = {
      // vertex index outside the frame, negative, or outside a later frame
      "XMOA 1 0 1 0 0 0 3 0 0 1 0 3 0 1 3 0 0 0 1 0 0 0 1 0",
      "XMOA 1 0 1 0 0 0 3 0 0 1 0 -1 0 1 3 0 0 0 1 0 0 0 1 0",
      "XMOA 1 0 1 0 0 0 3 0 0 1 0 2 0 2 3 0 0 0 1 0 0 0 1 0 2 0 0 0 1 0 0",
      // texture index outside a list that is not empty
      "XMOA 1 1 0 0 1 0 0 0 3 0 0 1 1 2 0 1 3 0 0 0 1 0 0 0 1 0",
      // counts beyond the size of the file
      "XMOA 1 99999999 0 0",
      "XMOA 1 0 1 0 0 0 99999999",
      "XMOA 1 0 0 1 99999999",
      // non-finite coordinates
      "XMOA 1 0 0 1 1 1e39 0 0",
      "XMOA 1 0 0 1 1 nan 0 0",
      "XMOA 1.1 0 0 1 1 0 0 0 0 inf 0",
      "XMOA 1 1 inf 0 0 0",
      // coordinates whose span is beyond the float range
      "XMOA 1 0 1 0 0 0 3 0 0 1 0 0 0 1 2 -3e38 0 0 3e38 0 0",
      // few bytes describing a huge mesh: a thousand frames of a thousand
      // (empty) polygons, or a hundred of a hundred (ten corners a byte)
      ManyEmptyPolygonsAndFrames(1000),
      ManyEmptyPolygonsAndFrames(100),
      // one polygon of 500 corners in eight frames: two corners but six draw
      // vertices a byte
      FanInFrames(500, 8),
  };
  for (const std::string& text : texts) ExpectRefused(text);
}

// The densest honest file: a closed double-sided mesh (16 corners per
// vertex: each triangle twice, three corners and a marker each), animated
// over many frames written with single-digit coordinates. It describes more
// than two corners per byte and still loads.
TEST_F(XmoaObjectFile, DenseAnimatedMeshLoads) {
  constexpr int kSide = 10, kFrames = 100;
  auto vertex = [&](int i, int j) { return (i % kSide) * kSide + (j % kSide); };
  std::string text = "XMOA 1 0 " + std::to_string(4 * kSide * kSide);
  auto triangle = [&](int a, int b, int c) {
    text += "\n0 0 0 3 " + std::to_string(a) + " 0 " + std::to_string(b) + " 0 " + std::to_string(c) + " 0";
  };
  // A torus grid: two triangles per cell, each also with the other winding.
  for (int i = 0; i < kSide; ++i) {
    for (int j = 0; j < kSide; ++j) {
      const int a = vertex(i, j), b = vertex(i + 1, j), c = vertex(i + 1, j + 1), d = vertex(i, j + 1);
      triangle(a, b, c), triangle(c, b, a), triangle(a, c, d), triangle(d, c, a);
    }
  }
  text += "\n" + std::to_string(kFrames);
  for (int f = 0; f < kFrames; ++f) {
    text += "\n" + std::to_string(kSide * kSide);
    for (int v = 0; v < kSide * kSide; ++v)
      text += " " + std::to_string(v % 10) + " " + std::to_string(v / 10) + " " + std::to_string(f % 10);
  }
  const int cornersPerFrame = 4 * kSide * kSide * 4;
  ASSERT_GT(double(kFrames) * cornersPerFrame / text.size(), 2.0);

  const std::string path = WriteTestFile("dense.xmoa", text);
  MeshObject mesh;
  ASSERT_TRUE(mesh.LoadFile(path.c_str()));
  ASSERT_EQ(mesh.frames.Count(), kFrames);
  for (const MeshFrame& frame : mesh.frames) EXPECT_EQ(frame.corners.Count(), cornersPerFrame);
  EXPECT_EQ(ErrorLogText(), "");
}

}  // namespace
