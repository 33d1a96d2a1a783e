/*
 * Tests the native object file reader and writer against a two-frame fixture written out byte by
 * byte. FillFixtureMesh builds the same mesh in code, so saving it must reproduce the fixture
 * exactly, and loading the fixture must give a mesh that ExpectSameMesh accepts and that saves
 * back to the same bytes. Other tests truncate, patch or re-encode the fixture and expect
 * ExpectRefused's empty mesh and logged read error; the rest cover a zero or negative frame count,
 * a save that runs out of room, and missing paths. SetUp deletes the error log, so ErrorLogText
 * shows only what each test's own loads and saves write.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine3d/MeshAuthoring.h"
#include "engine3d/MeshObjectX.h"
#include "engine3d/ObjectFileNative.h"
#include "tests/engine3d/MeshTestFiles.h"
#include "tests/files/FileSizeLimit.h"

namespace {

// A two-frame native file written out byte by byte: one strip of three
// corners after its marker.
std::vector<uint8_t> Fixture() {
  // The offsets the patch test uses follow from this layout: three counts at 12, 16 and 20,
  // four-byte palette entries from 24, eight-byte texture pairs from 36, then frames at 36 + 4 * 8
  // = 68 and 68 + 4 + 24 + 4 * 5 = 116. Each frame holds a count, an offset, a scale and five-byte
  // corners (x, y, z, normal index, colour index).
  return {
      0x17, 0xB3, 0xC6, 0x00,                          // magic
      0x52, 0xB8, 0x1E, 0x85, 0xEB, 0x51, 0xF0, 0x3F,  // version 1.02
      2, 0, 0, 0,                                      // F
      3, 0, 0, 0,                                      // P
      4, 0, 0, 0,                                      // T
      0xFE, 0xFF, 0xFF, 0xFF,                          // strip code
      0xFF, 0x00, 0x00, 0x00,                          // red
      0xFF, 0xFF, 0xFF, 0x00,                          // white
      0, 0, 0, 0, 0, 0, 0, 0,                          // (0, 0)
      0, 0, 0, 0x3F, 0, 0, 0, 0,                       // (0.5, 0)
      0, 0, 0, 0, 0, 0, 0x80, 0x3F,                    // (0, 1)
      0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F,              // (1, 1)
      // frame 0 (offset 68): N, offset (0, 0, 0), scale (1, 1, 1), corners
      4, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F,
      0, 0, 0, 0, 0,  0, 0, 0, 5, 1,  255, 0, 0, 5, 2,  0, 255, 0, 5, 1,
      // frame 1 (offset 116): offset (1, 2, 3), scale (0.5, 0.5, 0.5)
      4, 0, 0, 0,
      0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40,
      0, 0, 0, 0x3F, 0, 0, 0, 0x3F, 0, 0, 0, 0x3F,
      0, 0, 0, 0, 0,  10, 20, 30, 84, 1,  40, 50, 60, 32, 2,  70, 80, 90, 52, 1,
  };
}

// An offset of 0 gives (0, 0, 0); any other value o gives (o, o + 1, o + 2), so 1 gives frame 1's
// (1, 2, 3).
void SetFrame(MeshFrame& frame, float offset, float scale, std::initializer_list<PackedCorner> corners) {
  for (int axis = 0; axis < 3; ++axis) {
    frame.offset[axis] = offset == 0 ? 0 : offset + float(axis);
    frame.scale[axis] = scale;
  }
  for (const PackedCorner& corner : corners) frame.corners.Append(corner);
}

// The fixture's mesh, field by field.
void FillFixtureMesh(MeshObject& mesh) {
  // Order matters: corners name these entries by index, so 0 is the strip code, 1 red and 2 white.
  for (uint32_t entry : {0xFFFFFFFEu, 0x000000FFu, 0x00FFFFFFu}) mesh.palette.Append(entry);
  // There are four pairs, one per corner, the marker included.
  const float u[4] = {0, 0.5f, 0, 1}, v[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    mesh.textureU.Append(u[i]);
    mesh.textureV.Append(v[i]);
  }
  SetFrame(*mesh.frames.AppendNew(), 0, 1,
           {{0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 5, 0, 0, 1}, {255, 0, 0, 5, 0, 0, 2}, {0, 255, 0, 5, 0, 0, 1}});
  SetFrame(*mesh.frames.AppendNew(), 1, 0.5f,
           {{0, 0, 0, 0, 0, 0, 0}, {10, 20, 30, 84, 0, 0, 1}, {40, 50, 60, 32, 0, 0, 2}, {70, 80, 90, 52, 0, 0, 1}});
}

// got holds want's palette, texture coordinates and frames: offsets, scales
// and corners, whose tangent and binormal indices files do not keep (0).
void ExpectSameMesh(const MeshObject& got, const MeshObject& want) {
  // Counts are asserted before the loops so that no index runs past the shorter list.
  ASSERT_EQ(got.palette.Count(), want.palette.Count());
  for (int i = 0; i < want.palette.Count(); ++i) EXPECT_EQ(got.palette[i], want.palette[i]);
  ASSERT_EQ(got.textureU.Count(), want.textureU.Count());
  ASSERT_EQ(got.textureV.Count(), want.textureV.Count());
  for (int i = 0; i < want.textureU.Count(); ++i) {
    EXPECT_EQ(got.textureU[i], want.textureU[i]);
    EXPECT_EQ(got.textureV[i], want.textureV[i]);
  }
  ASSERT_EQ(got.frames.Count(), want.frames.Count());
  for (int f = 0; f < want.frames.Count(); ++f) {
    const MeshFrame& a = got.frames[f];
    const MeshFrame& b = want.frames[f];
    // memcmp compares the float bit patterns, so values must match exactly, -0 against 0 included.
    EXPECT_EQ(0, memcmp(a.offset, b.offset, sizeof a.offset));
    EXPECT_EQ(0, memcmp(a.scale, b.scale, sizeof a.scale));
    ASSERT_EQ(a.corners.Count(), b.corners.Count());
    for (int p = 0; p < b.corners.Count(); ++p) {
      const PackedCorner& x = a.corners[p];
      const PackedCorner& y = b.corners[p];
      // Tangent and binormal are checked for 0 on the loaded side only, because want may hold
      // computed ones.
      EXPECT_TRUE(x.x == y.x && x.y == y.y && x.z == y.z && x.normalIndex == y.normalIndex &&
                  x.colourIndex == y.colourIndex && x.tangentIndex == 0 && x.binormalIndex == 0)
          << f << " " << p;
    }
  }
}

class NativeObjectFile : public ::testing::Test {
 protected:
  void SetUp() override { DeleteErrorLog(); }

  // The load fails, leaves the mesh empty and logs the read error and path.
  void ExpectRefused(const std::vector<uint8_t>& bytes, const std::string& what) {
    // Deleted again because one test calls this many times; each expectation must see only its own
    // load's two log lines.
    DeleteErrorLog();
    const std::string path = WriteTestFile("refused.xmo", bytes);
    MeshObject mesh;
    EXPECT_FALSE(mesh.LoadFile(path.c_str())) << what;
    // Counts must be zero even when the fault lies late in the file, after the palette and frames
    // have been read.
    EXPECT_EQ(mesh.frames.Count(), 0) << what;
    EXPECT_EQ(mesh.palette.Count(), 0) << what;
    EXPECT_EQ(mesh.textureU.Count(), 0) << what;
    EXPECT_EQ(ErrorLogText(), "# read error\r\n" + path + "\r\n") << what;
  }
};

TEST_F(NativeObjectFile, SavedMeshEqualsTheFixture) {
  MeshObject mesh;
  FillFixtureMesh(mesh);
  const std::string path = TestPath("saved.xmo");
  ASSERT_TRUE(mesh.SaveFile(path.c_str()));
  // Byte equality ties the writer to the hand-written layout above.
  EXPECT_EQ(ReadTestFile(path), Fixture());
}

TEST_F(NativeObjectFile, LoadGivesTheMeshAndSavingKeepsEveryByte) {
  const std::string path = WriteTestFile("fixture.xmo", Fixture());
  MeshObjectX mesh;
  ASSERT_TRUE(mesh.LoadFile(path.c_str()));
  MeshObject expected;
  FillFixtureMesh(expected);
  EXPECT_EQ(mesh.normalsValid, 1);
  ASSERT_NO_FATAL_FAILURE(ExpectSameMesh(mesh, expected));
  mesh.Build();
  // Frame 1's strip of three corners after its marker makes one triangle.
  EXPECT_EQ(mesh.frames[1].drawVertices.Count(), 3);

  const std::string again = TestPath("again.xmo");
  ASSERT_TRUE(mesh.SaveFile(again.c_str()));
  EXPECT_EQ(ReadTestFile(again), Fixture());
  MeshObject reloaded;
  ASSERT_TRUE(reloaded.LoadFile(again.c_str()));
  // EncodeNativeObject produces the same bytes that SaveFile writes, without going through a file.
  EXPECT_EQ(EncodeNativeObject(reloaded), Fixture());
  EXPECT_EQ(ErrorLogText(), "");
}

// A mesh built in code and saved loads back with the same frames, corners
// (tangent and binormal indices 0), palette, texture coordinates, offsets
// and scales, and with its normals current.
TEST_F(NativeObjectFile, MeshBuiltInCodeSurvivesSaveAndLoad) {
  MeshObject built;
  for (float lift : {0.0f, 0.5f}) {
    // Each frame holds a strip marker and four vertices, then a fan marker and three, so nine
    // corners in all; the nine texture pairs checked below are one per corner.
    MeshFrame& frame = AddSourceFrame(built);
    AddGroupMarker(frame, kGroupStrip);
    AddSourceVertex(frame, -1, lift, 0, 0, 0, 0x00FF00);
    AddSourceVertex(frame, 1, 0, 0, 1, 0, 0xFFFFFF);
    AddSourceVertex(frame, -1, 1 + lift, 0.25f, 0, 1, 0x00FF00);
    AddSourceVertex(frame, 1, 1, -lift, 1, 1, 0x0000FF);
    AddGroupMarker(frame, kGroupFan);
    AddSourceVertex(frame, 0, 0, 2, 0.5f, 0.5f, 0xFFFFFF);
    AddSourceVertex(frame, 1, 0, 2, 0.5f, 0.5f, 0xFFFFFF);
    AddSourceVertex(frame, 1, 1, 2 + lift, 0.5f, 0.5f, 0xFFFFFF);
  }
  FinishSourceMesh(built, true);
  // Normals are computed before saving so that the file records them and loaded.normalsValid can
  // be 1.
  built.ComputeNormals(false, false, true);  // tangents are not saved
  const std::string path = TestPath("built.xmo");
  ASSERT_TRUE(built.SaveFile(path.c_str()));

  MeshObject loaded;
  ASSERT_TRUE(loaded.LoadFile(path.c_str()));
  EXPECT_EQ(loaded.normalsValid, 1);
  ASSERT_EQ(loaded.textureU.Count(), 9);
  ASSERT_EQ(loaded.frames.Count(), 2);
  for (int f = 0; f < 2; ++f) ASSERT_EQ(loaded.frames[f].corners.Count(), 9);
  ExpectSameMesh(loaded, built);
}

TEST_F(NativeObjectFile, EveryTruncationIsARefusedLoad) {
  const std::vector<uint8_t> whole = Fixture();
  // Every proper prefix, from the empty file up to one byte short, must be refused.
  for (size_t n = 0; n < whole.size(); ++n)
    ExpectRefused(std::vector<uint8_t>(whole.begin(), whole.begin() + long(n)), "first " + std::to_string(n));
}

TEST_F(NativeObjectFile, HostileOrInconsistentFilesAreRefused) {
  struct Patch {
    const char* what;
    size_t offset;
    std::vector<uint8_t> bytes;
  } patches[] = {
      // Another version is a read error and never tried as text.
      {"version 1.0", 4, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {"version NaN", 4, {0, 0, 0, 0, 0, 0, 0xF8, 0x7F}},
      {"frame count beyond the file", 12, {0xFF, 0xFF, 0xFF, 0x7F}},
      {"palette count beyond the file", 16, {0xFF, 0xFF, 0xFF, 0x7F}},
      {"texture count beyond the file", 20, {0xFF, 0xFF, 0xFF, 0x7F}},
      {"corner count beyond the file", 68, {0xFF, 0xFF, 0xFF, 0x0F}},
      {"negative corner count", 68, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"frames of differing corner counts", 116, {3, 0, 0, 0}},
      {"normal index 162", 104, {162}},
      {"colour index beyond the palette", 105, {3}},
      {"marker moved in frame 1", 153, {0}},
      {"NaN scale", 84, {0, 0, 0xC0, 0x7F}},
      {"infinite offset", 120, {0, 0, 0x80, 0x7F}},
      {"infinite texture coordinate", 36, {0, 0, 0x80, 0x7F}},
  };
  // Each patch goes onto a fresh copy, so each load carries exactly one fault.
  for (const Patch& patch : patches) {
    std::vector<uint8_t> bytes = Fixture();
    std::copy(patch.bytes.begin(), patch.bytes.end(), bytes.begin() + long(patch.offset));
    ExpectRefused(bytes, patch.what);
  }
}

TEST_F(NativeObjectFile, StructuralFaultsWrittenByTheEncoderAreRefused) {
  {
    // Fewer texture coordinates than corner positions.
    MeshObject mesh;
    FillFixtureMesh(mesh);
    mesh.textureU.Free();
    mesh.textureV.Free();
    // The comma operator appends both coordinates in every pass: three pairs where the four
    // corners need four.
    for (int i = 0; i < 3; ++i) mesh.textureU.Append(0), mesh.textureV.Append(0);
    ExpectRefused(EncodeNativeObject(mesh), "three texture coordinates for four corners");
  }
  {
    // A byte cannot address more than 256 palette entries.
    MeshObject mesh;
    FillFixtureMesh(mesh);
    // This makes 3 + 254 = 257 entries, one more than a byte index from 0 to 255 can reach.
    for (uint32_t i = 0; i < 254; ++i) mesh.palette.Append(i);
    ExpectRefused(EncodeNativeObject(mesh), "257 palette entries");
  }
  {
    // A text header that is not the native magic: read as text and refused.
    std::vector<uint8_t> bytes = {';', 'X', 'M', 'W'};
    const std::vector<uint8_t> fixture = Fixture();
    bytes.insert(bytes.end(), fixture.begin() + 4, fixture.end());
    ExpectRefused(bytes, ";XMW header");
  }
}

TEST_F(NativeObjectFile, NoFramesLoadsAsAnEmptyMesh) {
  // All four count bytes filled with 0x00 or 0xFF give the little-endian 32-bit values 0 and -1;
  // both load with no frames and log nothing.
  for (uint8_t count : {0x00, 0xFF}) {  // 0 and -1
    std::vector<uint8_t> bytes = Fixture();
    std::fill(bytes.begin() + 12, bytes.begin() + 16, count);
    const std::string path = WriteTestFile("empty.xmo", bytes);
    MeshObject mesh;
    EXPECT_TRUE(mesh.LoadFile(path.c_str()));
    EXPECT_EQ(mesh.frames.Count(), 0);
  }
  EXPECT_EQ(ErrorLogText(), "");
}

// A save over an old file that runs out of room leaves the old file byte for
// byte and nothing beside it, answers false and logs the path; with room the
// new file is whole and loads as the mesh.
TEST_F(NativeObjectFile, ASaveOutOfRoomLeavesTheOldFileWhole) {
  MeshObject mesh;
  FillFixtureMesh(mesh);
  // The 500 extra pairs add 4000 bytes, well past the 2048-byte limit below.
  for (int i = 0; i < 500; ++i) {  // a file of 4 KB
    mesh.textureU.Append(i / 500.0f);
    mesh.textureV.Append(1 - i / 500.0f);
  }
  const std::string folder = TestPath("saves");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directory(folder);
  // The old file's 1200 bytes fit within the limit, so its unchanged contents can be checked
  // afterwards.
  const std::string path = WriteTestFile("saves/saved.xmo", std::string(1200, 'o'));
  {
    // The limit is scoped to this block and lifted before the second save.
    FileSizeLimit full(2048);
    EXPECT_FALSE(mesh.SaveFile(path.c_str()));
  }
  EXPECT_EQ(ReadTestFile(path), std::vector<uint8_t>(1200, 'o'));
  // A single entry shows that the failed save left no other file beside the old one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
  EXPECT_EQ(ErrorLogText(), "# write failed: " + path + "\r\n");

  ASSERT_TRUE(mesh.SaveFile(path.c_str()));
  MeshObject loaded;
  ASSERT_TRUE(loaded.LoadFile(path.c_str()));
  ExpectSameMesh(loaded, mesh);
  // A successful save also leaves only the one file in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST_F(NativeObjectFile, MissingOrUncreatableFiles) {
  MeshObject mesh;
  FillFixtureMesh(mesh);
  EXPECT_FALSE(mesh.LoadFile(TestPath("no-such-file.xmo").c_str()));
  EXPECT_EQ(mesh.frames.Count(), 0);
  EXPECT_EQ(ErrorLogText(), "");  // a file that cannot be opened logs nothing
  // Filled again because the failed load left the mesh empty; the failing save must come from a
  // non-empty mesh.
  FillFixtureMesh(mesh);
  EXPECT_FALSE(mesh.SaveFile(TestPath("no-such-dir/x.xmo").c_str()));
  // A null path is refused as a failed load.
  EXPECT_FALSE(mesh.LoadFile(nullptr));
}

}  // namespace
