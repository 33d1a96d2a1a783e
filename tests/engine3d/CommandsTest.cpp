// The 3D commands' conversions and transform-level commands (no GL needed).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine3d/CommandConvert3D.h"
#include "engine3d/Commands3D.h"
#include "engine3d/MeshAuthoring.h"
#include "engine3d/MeshObjectX.h"
#include "engine3d/ObjectFileLimits.h"
#include "engine3d/ObjectFileNative.h"
#include "engine3d/Rainbows3D.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/core/RuntimeErrorState.h"
#include "tests/engine3d/MeshTestFiles.h"

namespace {

TEST(CommandConvert3D, NumbersBecomeModesColoursAndSizes) {
  const Number nan = std::numeric_limits<Number>::quiet_NaN();
  struct NormalCase {
    Number in;
    int32_t out;
  } normals[] = {{5, 2}, {-1, -1}, {-7, -1}, {2.9, 2}, {3, 0}, {nan, 0}};
  for (const NormalCase& c : normals) EXPECT_EQ(NormalModeFromNumber(c.in), c.out) << c.in;

  struct CullCase {
    Number in;
    int32_t out;
  } culls[] = {{0, 0}, {0.5, 1}, {-0.5, -1}, {7, 1}, {nan, -1}};
  for (const CullCase& c : culls) EXPECT_EQ(CullingModeFromNumber(c.in), c.out) << c.in;

  struct ColourCase {
    Number in;
    uint32_t out;
  } colours[] = {{4294967295.0, 0xFFFFFFFFu}, {-1, 0xFFFFFFFFu}, {-3, 0xFFFFFFFDu}, {255.9, 255u},
                 {4294967296.0 + 5, 5u},      {nan, 0u}};
  for (const ColourCase& c : colours) EXPECT_EQ(ColourFromNumber(c.in), c.out) << c.in;

  struct SizeCase {
    Number in;
    float out;
  } sizes[] = {{0, 1}, {1000, 512}, {3, 3}, {-5, 1}, {nan, 1}};
  for (const SizeCase& c : sizes) EXPECT_EQ(MarkerSizeFromNumber(c.in), c.out) << c.in;
}

class TransformCommands : public ::testing::Test {
 protected:
  void SetUp() override { gEngine3D.Construct(nullptr); }
  void TearDown() override { gEngine3D.Destroy(); }
  Rainbows3D& engine() { return *gEngine3D; }
};

TEST_F(TransformCommands, PushStopsAtTheLastLevelAndPopStopsAtZero) {
  PopTransform3D();
  EXPECT_EQ(engine().transformDepth, 0);
  for (int i = 0; i < kTransformLevels - 1; ++i) PushTransform3D();
  EXPECT_EQ(engine().transformDepth, kTransformLevels - 1);
  SetMovement3D(1, 2, 3);
  PushTransform3D();  // at the last level: nothing changes, the level is kept
  EXPECT_EQ(engine().transformDepth, kTransformLevels - 1);
  EXPECT_EQ(engine().transforms[kTransformLevels - 1].translation.y, 2.0f);
  PopTransform3D();
  EXPECT_EQ(engine().transformDepth, kTransformLevels - 2);
}

TEST_F(TransformCommands, PushStartsAFreshLevel) {
  PushTransform3D();
  SetScaling3D(2, 2, 2);
  AddRotation3D(30, 0, 1, 0);
  PopTransform3D();
  PushTransform3D();
  const TransformEntry& level = engine().transforms[1];
  EXPECT_EQ(level.rotationCount, 0);
  EXPECT_EQ(level.scale.x, 1.0f);
  EXPECT_EQ(level.translation.x, 0.0f);
}

TEST_F(TransformCommands, RotationsStopAtSixteenAndMovementOrScalingDropsThem) {
  for (int i = 0; i < kRotationsPerLevel + 3; ++i) AddRotation3D(i, 0, 0, 1);
  const TransformEntry& level = engine().transforms[0];
  EXPECT_EQ(level.rotationCount, kRotationsPerLevel);
  EXPECT_EQ(level.rotations[kRotationsPerLevel - 1].angle, kRotationsPerLevel - 1);
  SetMovement3D(4, 5, 6);
  EXPECT_EQ(level.rotationCount, 0);
  AddRotation3D(10, 1, 0, 0);
  SetScaling3D(1, 2, 3);
  EXPECT_EQ(level.rotationCount, 0);
  EXPECT_EQ(level.translation.z, 6.0f);
  EXPECT_EQ(level.scale.y, 2.0f);
}

TEST_F(TransformCommands, NormalModeCommandKeepsTheSignOfItsArgument) {
  EXPECT_EQ(engine().normalMode, 2);
  SetNormalMode3D(5);
  EXPECT_EQ(engine().normalMode, 2);
  SetNormalMode3D(-1);
  EXPECT_EQ(engine().normalMode, -1);
}

TEST_F(TransformCommands, SlotsOutsideTheTableAreRefused) {
  EXPECT_NE(engine().Slot(0), nullptr);
  EXPECT_NE(engine().Slot(kObjectSlotCount - 1), nullptr);
  EXPECT_EQ(engine().Slot(kObjectSlotCount), nullptr);
  EXPECT_EQ(engine().Slot(-1), nullptr);
  // Drawing an out-of-range slot does nothing (and touches no GL).
  DrawObject3D(1e12, 0, 0, 0, 0);
  DrawObject3D(-5, 0, 0, 0, 0);
}

// A one-triangle mesh in a slot, as a run-time build would leave it.
void PutTriangle(int32_t slot) {
  ObjectSlot& objectSlot = gEngine3D->slots[slot];
  MeshObjectX& mesh = objectSlot.meshes.Append();
  MeshFrame& frame = AddSourceFrame(mesh);
  AddGroupMarker(frame, kGroupList);
  AddSourceVertex(frame, 0, 0, 0, 0, 0, 0xFF);
  AddSourceVertex(frame, 1, 0, 0, 1, 0, 0xFF);
  AddSourceVertex(frame, 0, 1, 0, 0, 1, 0xFF);
  FinishSourceMesh(mesh, false);
  objectSlot.loaded = 1;
}

// A mesh made straight from packed corners, as a load leaves it: one strip
// of `corners` corners of the colour given (a group code makes them all
// markers), without draw data.
void PutStrip(MeshObject& mesh, int32_t corners, uint32_t colour) {
  mesh.palette.Append(kGroupStrip);
  if (colour != kGroupStrip) mesh.palette.Append(colour);
  MeshFrame& frame = AddSourceFrame(mesh);
  for (float& scale : frame.scale) scale = 1;
  frame.corners.Reserve(corners + 1);
  frame.corners.Append(PackedCorner{});
  const PackedCorner corner = {1, 2, 3, 0, 0, 0, static_cast<uint8_t>(mesh.palette.Count() - 1)};
  for (int32_t i = 0; i < corners; ++i) frame.corners.Append(corner);
  mesh.textureU.Reserve(corners + 1);
  mesh.textureV.Reserve(corners + 1);
  for (int32_t i = 0; i <= corners; ++i) {
    mesh.textureU.Append(0);
    mesh.textureV.Append(0);
  }
}

// A native file whose three corners are all group markers.
std::vector<uint8_t> MarkersOnlyFile() {
  MeshObject mesh;
  PutStrip(mesh, 2, kGroupStrip);
  return EncodeNativeObject(mesh);
}

TEST_F(TransformCommands, ObjectFilesSaveAndLoadThroughTheSlots) {
  const std::string path = TemporaryDirectory() + "/triangle.xmo";
  EXPECT_EQ(SaveObject3D(StringValue(path.c_str()), 10), 0);  // empty slot: nothing written
  EXPECT_EQ(SaveObject3D(StringValue(path.c_str()), 5000), 0);
  PutTriangle(10);
  EXPECT_EQ(SaveObject3D(StringValue(path.c_str()), 10), 1);

  StringValue name(path.c_str());
  LoadObject3D(name, 11);
  EXPECT_STREQ(name.CStr(), path.c_str());
  const ObjectSlot& loaded = engine().slots[11];
  ASSERT_EQ(loaded.loaded, 1);
  ASSERT_EQ(loaded.meshes.Count(), 1);
  EXPECT_EQ(loaded.meshes[0].frames[0].drawVertices.Count(), 3);
  EXPECT_GT(loaded.meshes[0].frames[0].radius, 0.5f);

  // A name the resolver cannot find leaves the slot as it was; the game
  // reads error 3 and the log names the file.
  DeleteErrorLog();
  ClearRuntimeError();
  StringValue missing("no-such-object.xmo");
  LoadObject3D(missing, 11);
  EXPECT_STREQ(missing.CStr(), "no-such-object.xmo");
  EXPECT_EQ(engine().slots[11].loaded, 1);
  EXPECT_EQ(engine().slots[11].meshes.Count(), 1);
  EXPECT_EQ(gRuntimeErrorState.errorCode, kErrorLoadFailed);
  EXPECT_EQ(ErrorLogText(), "# not found: no-such-object.xmo\r\n");

  // A file that is there but holds no drawable object is a failed load too,
  // whether its reader refused it, it has no frames or only group markers.
  for (const std::vector<uint8_t>& bytes :
       {std::vector<uint8_t>{'j', 'u', 'n', 'k'},
        std::vector<uint8_t>{0x17, 0xB3, 0xC6, 0x00, 0x52, 0xB8, 0x1E, 0x85, 0xEB, 0x51, 0xF0, 0x3F,  // magic, 1.02
                             0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                                  // F, P, T
        MarkersOnlyFile()}) {
    DeleteErrorLog();
    ClearRuntimeError();
    StringValue broken(WriteTestFile("broken.xmo", bytes).c_str());
    LoadObject3D(broken, 11);
    EXPECT_EQ(engine().slots[11].loaded, 0);
    EXPECT_EQ(gRuntimeErrorState.errorCode, kErrorLoadFailed);
    const std::string log = ErrorLogText();
    EXPECT_NE(log.find(std::string("# load failed: ") + broken.CStr() + "\r\n"), std::string::npos) << log;
  }
  ClearRuntimeError();
}

// The slot takes a load only when the mesh has a first frame with a corner
// besides group markers: a native file without frames, or with markers
// only, is read (no entry of the reader's) but leaves the slot not loaded; a
// file that fails leaves it so too. Either way the slot's earlier mesh is
// gone and one empty mesh is left.
TEST_F(TransformCommands, SlotLoadWithoutADrawableMeshLeavesTheSlotNotLoaded) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool logged;
  } cases[] = {
      {"no-frames.xmo",
       {0x17, 0xB3, 0xC6, 0x00, 0x52, 0xB8, 0x1E, 0x85, 0xEB, 0x51, 0xF0, 0x3F,  // magic, 1.02
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                                    // F, P, T
       false},
      {"markers-only.xmo", MarkersOnlyFile(), false},
      {"not-an-object.xmo", {'j', 'u', 'n', 'k'}, true},
  };
  for (const Case& c : cases) {
    PutTriangle(12);
    DeleteErrorLog();
    const std::string path = WriteTestFile(c.name, c.bytes);
    EXPECT_FALSE(engine().LoadObjectFile(12, path.c_str())) << c.name;
    const ObjectSlot& slot = engine().slots[12];
    EXPECT_EQ(slot.loaded, 0) << c.name;
    ASSERT_EQ(slot.meshes.Count(), 1) << c.name;
    EXPECT_EQ(slot.meshes[0].frames.Count(), 0) << c.name;
    EXPECT_EQ(ErrorLogText(), c.logged ? "# read error\r\n" + path + "\r\n" : "") << c.name;
  }
}

// A save writes only what a load takes back. An object past the load's
// bounds (here the draw vertices of one long strip), one with nothing to
// draw, or a slot without an object answers 0, writes no file and leaves
// one line in the log; the longest strip a load takes saves and loads.
TEST_F(TransformCommands, SavesThatNoLoadTakesBackAreRefused) {
  // A strip of n corners makes n - 2 triangles of three draw vertices.
  const int32_t longest = static_cast<int32_t>(kMaxObjectDrawVertices / 3 + 2);
  const struct {
    const char* name;
    int32_t corners;  // -1: no object in the slot
    uint32_t colour;
    bool saves;
  } cases[] = {
      {"the longest strip a load takes", longest, 0xFFFFFF, true},
      {"one corner more", longest + 1, 0xFFFFFF, false},
      {"group markers only", 3, kGroupStrip, false},
      {"no object", -1, 0, false},
  };
  const std::string path = TemporaryDirectory() + "/strip.xmo";
  for (const auto& c : cases) {
    ObjectSlot& slot = engine().slots[13];
    slot.meshes.Free();
    if (c.corners >= 0) PutStrip(slot.meshes.Append(), c.corners, c.colour);
    std::remove(path.c_str());
    DeleteErrorLog();
    EXPECT_EQ(SaveObject3D(StringValue(path.c_str()), 13), c.saves ? 1 : 0) << c.name;
    EXPECT_EQ(ErrorLogText(), c.saves ? "" : "# save refused: " + path + "\r\n") << c.name;
    MeshObject loaded;
    EXPECT_EQ(loaded.LoadFile(path.c_str()), c.saves) << c.name;
    if (c.saves) {
      EXPECT_EQ(loaded.frames[0].corners.Count(), c.corners + 1) << c.name;
    }
  }
  engine().slots[13].meshes.Free();
}

}  // namespace
