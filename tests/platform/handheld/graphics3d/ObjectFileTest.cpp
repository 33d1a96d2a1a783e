// Object files on the handheld, read and written through the device's file
// calls: the native layout both builds share, the XMOA colours the handheld
// packs, and the error log of a failed load.
#include <filesystem>
#include <string>

#include "engine3d/MeshObject.h"
#include "tests/engine3d/AllocationMeter.h"
#include "tests/platform/handheld/graphics/GraphicsFixture.h"
#include "tests/platform/handheld/graphics3d/NativeTriangle.h"

namespace {

using ObjectFileTest = GraphicsTest;

TEST_F(ObjectFileTest, ANativeFileReadsAndWritesBackByteForByteOnTheDevice) {
  WriteDeviceFile("triangle.obj", nativetriangle::FileBytes());
  MeshObject mesh;
  ASSERT_TRUE(mesh.LoadFile("\\triangle.obj"));
  EXPECT_EQ(nativetriangle::CornersOf(mesh), nativetriangle::ExpectedCorners());
  ASSERT_EQ(mesh.palette.Count(), 1);
  EXPECT_EQ(mesh.palette[0], 0x00336699u) << "native colours are not scaled";

  // A longer file of that name is replaced, not written over in part.
  WriteDeviceFile("copy.obj", std::vector<uint8_t>(300, 0xEE));
  ASSERT_TRUE(mesh.SaveFile("\\copy.obj"));
  EXPECT_EQ(ReadDeviceFile("copy.obj"), nativetriangle::FileBytes());
}

TEST_F(ObjectFileTest, AWhiteXmoaPolygonPacksTo253OnTheHandheld) {
  const std::string text = "XMOA 1 0 1 255 255 255 3 0 0 1 0 2 0 1 3 0 0 0 1 0 0 0 1 0";
  WriteDeviceFile("white.xmoa", std::vector<uint8_t>(text.begin(), text.end()));
  MeshObject mesh;
  ASSERT_TRUE(mesh.LoadFile("\\white.xmoa"));
  ASSERT_EQ(mesh.palette.Count(), 2);
  EXPECT_EQ(mesh.palette[1], 0x00FDFDFDu);
}

TEST_F(ObjectFileTest, AMissingFileFailsQuietlyAndABadOneLogsTwoLines) {
  MeshObject mesh;
  EXPECT_FALSE(mesh.LoadFile("\\absent.obj"));
  EXPECT_EQ(ErrorLogText(), "");

  WriteDeviceFile("bad.obj", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'o', 'b', 'j'});
  EXPECT_FALSE(mesh.LoadFile("\\bad.obj"));
  EXPECT_EQ(ErrorLogText(), "# read error\r\n\\bad.obj\r\n");
  EXPECT_TRUE(mesh.frames.Empty());
}

// A save over an old file without room for the whole new one fails and
// leaves the old file byte for byte, naming it in the error log; with room
// for the new file the save is whole.
TEST_F(ObjectFileTest, ASaveOutOfRoomKeepsTheOldFile) {
  WriteDeviceFile("triangle.obj", nativetriangle::FileBytes());
  MeshObject mesh;
  ASSERT_TRUE(mesh.LoadFile("\\triangle.obj"));
  const std::vector<uint8_t> old(1200, 'o');
  const size_t size = nativetriangle::FileBytes().size();
  for (const size_t room : {size_t{0}, size / 2, size - 1, size}) {
    WriteDeviceFile("saved.obj", old);
    ResetDevice("write-limit " + std::to_string(room));
    DeleteErrorLog();
    EXPECT_EQ(mesh.SaveFile("\\saved.obj"), room == size) << room;
    EXPECT_EQ(ReadDeviceFile("saved.obj"), room == size ? nativetriangle::FileBytes() : old) << room;
    EXPECT_EQ(ErrorLogText(), room == size ? "" : "# write failed: \\saved.obj\r\n") << room;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_), {}), 2) << "triangle and saved";
}

// A device file past the object size bound is refused by its size, read
// through the device's file calls without any storage of its size. The
// files are sparse: 300 MiB that cost nothing to make.
TEST_F(ObjectFileTest, AFilePastTheSizeBoundIsRefusedUnread) {
  const std::string text = "XMOA 1 0 0 1 0 ";
  const struct {
    const char* what;
    std::vector<uint8_t> head;
  } cases[] = {
      {"native", nativetriangle::FileBytes()},
      {"text", std::vector<uint8_t>(text.begin(), text.end())},
  };
  for (const auto& c : cases) {
    DeleteErrorLog();
    WriteDeviceFile("huge.obj", c.head);
    std::filesystem::resize_file(root_ + "/huge.obj", uint64_t{300} << 20);
    MeshObject mesh;
    const size_t before = allocation::Live();
    allocation::ResetPeak();
    EXPECT_FALSE(mesh.LoadFile("\\huge.obj")) << c.what;
    EXPECT_LT(allocation::Peak() - before, size_t{1} << 20) << c.what;
    EXPECT_EQ(ErrorLogText(), "# read error\r\n\\huge.obj\r\n") << c.what;
  }
}

TEST_F(ObjectFileTest, ASaveIntoAFolderThatIsNotThereFails) {
  WriteDeviceFile("triangle.obj", nativetriangle::FileBytes());
  MeshObject mesh;
  ASSERT_TRUE(mesh.LoadFile("\\triangle.obj"));
  EXPECT_FALSE(mesh.SaveFile("\\no such folder\\copy.obj"));
}

}  // namespace
