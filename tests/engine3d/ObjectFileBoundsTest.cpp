// Object files that describe far more than they hold: a count with nothing
// after it, thousands of empty frames or polygons, a native file whose few
// bytes per corner become draw vertices of almost a hundred bytes in every
// frame. Each is a failed load that makes little more than the file itself,
// measured by the bytes held through operator new while it loads; files just
// inside the bounds still load.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine3d/MeshObjectX.h"
#include "engine3d/ObjectFileLimits.h"
#include "tests/engine3d/AllocationMeter.h"
#include "tests/engine3d/MeshTestFiles.h"

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
}

// A native file of `frames` frames, each a marker and then `corners`
// corners at the origin (palette: strip code, white): strip vertices, or
// with markersOnly further markers, which make no triangles.
std::vector<uint8_t> NativeFile(int64_t frames, int64_t corners, bool markersOnly = false) {
  std::vector<uint8_t> out = {0x17, 0xB3, 0xC6, 0x00, 0x52, 0xB8, 0x1E, 0x85, 0xEB, 0x51, 0xF0, 0x3F};
  const uint32_t count = uint32_t(corners + 1);
  for (uint32_t field : {uint32_t(frames), 2u, count, 0xFFFFFFFEu, 0x00FFFFFFu}) PutU32(out, field);
  out.resize(out.size() + 8 * size_t{count}, 0);  // texture coordinates (0, 0)
  std::vector<uint8_t> frame;
  PutU32(frame, count);
  for (uint32_t field : {0u, 0u, 0u, 0x3F800000u, 0x3F800000u, 0x3F800000u}) PutU32(frame, field);
  const size_t head = frame.size();
  frame.resize(head + 5 * size_t{count}, 0);
  for (int64_t k = 1; k <= corners; ++k) {
    frame[head + 5 * k + 3] = 5;                   // normal (0, 0, 1)
    frame[head + 5 * k + 4] = markersOnly ? 0 : 1;  // strip code or white
  }
  const size_t start = out.size();
  out.resize(start + frame.size() * size_t(frames));
  for (int64_t f = 0; f < frames; ++f) std::copy(frame.begin(), frame.end(), out.begin() + long(start + f * frame.size()));
  return out;
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// One fan of `corners` corners over two vertices in `frames` frames, padded
// with blanks to `size` bytes: blanks cost a text file nothing to write.
std::string PaddedFan(int corners, int frames, size_t size) {
  std::string text = "XMOA 1 0 1 0 0 0 " + std::to_string(corners);
  for (int k = 0; k < corners; ++k) text += k % 2 == 0 ? " 0 0" : " 1 0";
  text += " " + std::to_string(frames);
  for (int f = 0; f < frames; ++f) text += " 2 0 0 0 1 1 " + std::to_string(f % 10);
  text.resize(std::max(size, text.size()), ' ');
  return text;
}

std::string Padded(const std::string& head, size_t size) {
  std::string text(size, ' ');
  text.replace(0, head.size(), head);
  return text;
}

std::string Repeated(const std::string& head, const std::string& item, size_t size) {
  std::string text = head;
  while (text.size() + item.size() <= size) text += item;
  return text;
}

struct LoadOutcome {
  bool loaded;
  size_t madeBytes;  // the most held at once above what was held before
};

// Loads the file as an object slot does (the mesh and then its draw data)
// and measures what that held at most.
LoadOutcome LoadAndBuild(const std::string& path) {
  MeshObjectX mesh;
  const size_t before = allocation::Live();
  allocation::ResetPeak();
  const bool loaded = mesh.LoadFile(path.c_str());
  if (loaded) mesh.Build();
  return {loaded, allocation::Peak() - before};
}

class ObjectFileBounds : public ::testing::Test {
 protected:
  void SetUp() override { DeleteErrorLog(); }
};

TEST_F(ObjectFileBounds, FilesThatExpandWithoutBoundAreRefusedWithLittleMemory) {
  constexpr size_t kMiB = 1 << 20;
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"text of 4 MiB declaring 4,194,264 frames and no polygons",
       Bytes(Padded("XMOA 1 0 0 4194264\n", 4 * kMiB))},
      {"text of 4 MiB declaring 4,194,000 polygons", Bytes(Padded("XMOA 1 0 4194000\n", 4 * kMiB))},
      {"text of 4 MiB of empty polygons written out",
       Bytes(Repeated("XMOA 1 0 524287\n", "0 0 0 0\n", 4 * kMiB))},
      {"text declaring three million vertices in one frame", Bytes(Padded("XMOA 1 0 0 1 3000000\n", 4 * kMiB))},
      {"text declaring three million texture coordinates", Bytes(Padded("XMOA 1 3000000\n", 4 * kMiB))},
      {"text of 1 MiB: a fan of 1,000 corners in 1,000 frames", Bytes(PaddedFan(1000, 1000, kMiB))},
      {"native file of 20 MB: 200 frames of a 20,000-corner strip", NativeFile(200, 20000)},
  };
  for (const auto& c : cases) {
    DeleteErrorLog();
    const std::string path = WriteTestFile("expands.xmo", c.bytes);
    const LoadOutcome outcome = LoadAndBuild(path);
    EXPECT_FALSE(outcome.loaded) << c.what;
    EXPECT_EQ(ErrorLogText(), "# read error\r\n" + path + "\r\n") << c.what;
    // The file, read whole, and little else.
    EXPECT_LE(outcome.madeBytes, 4 * c.bytes.size()) << c.what;
  }
}

// A file longer than an object file may be is refused by its size before a
// byte of it is read or any storage of its size is made, in either form.
// The files are sparse: hundreds of megabytes that cost nothing to make.
TEST_F(ObjectFileBounds, FilesPastTheSizeBoundAreRefusedUnread) {
  const std::vector<uint8_t> nativeHead = NativeFile(1, 2);
  const struct {
    const char* what;
    std::vector<uint8_t> head;
    uint64_t size;
  } cases[] = {
      {"native file of 300 MiB", nativeHead, uint64_t{300} << 20},
      {"native file a byte past the bound", nativeHead, kMaxObjectFileBytes + 1},
      {"text file of 300 MiB", Bytes("XMOA 1 0 0 1 0 "), uint64_t{300} << 20},
      {"file of 4 GiB and a byte", {}, (uint64_t{4} << 30) + 1},
  };
  for (const auto& c : cases) {
    DeleteErrorLog();
    const std::string path = WriteTestFile("huge.xmo", c.head);
    std::filesystem::resize_file(path, c.size);
    const LoadOutcome outcome = LoadAndBuild(path);
    EXPECT_FALSE(outcome.loaded) << c.what;
    EXPECT_EQ(ErrorLogText(), "# read error\r\n" + path + "\r\n") << c.what;
    EXPECT_LT(outcome.madeBytes, size_t{1} << 20) << c.what;
    std::filesystem::remove(path);
  }
}

// Files at the frame and draw-vertex bounds load; one more frame or corner
// and they are refused, as is a text file one frame past the draw-vertex
// bound and a native file one corner past the corner bound.
TEST_F(ObjectFileBounds, TheBoundsLieWhereTheySay) {
  // A strip of 349,527 corners makes 1,048,575 draw vertices a frame; a fan
  // of 1,000 corners makes 2,994.
  const int fanFrames = static_cast<int>(kMaxObjectDrawVertices / 2994);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    bool loads;
  } cases[] = {
      {"native frames at the bound", NativeFile(kMaxObjectFrames, 2), true},
      {"native frames past the bound", NativeFile(kMaxObjectFrames + 1, 2), false},
      {"native draw vertices at the bound", NativeFile(2, 349527), true},
      {"native draw vertices past the bound", NativeFile(2, 349528), false},
      {"native corners past the bound", NativeFile(2, kMaxObjectCorners / 2, true), false},
      {"text draw vertices past the bound", Bytes(PaddedFan(1000, fanFrames + 1, 1 << 20)), false},
  };
  for (const auto& c : cases) {
    const std::string path = WriteTestFile("bound.xmo", c.bytes);
    MeshObject mesh;
    EXPECT_EQ(mesh.LoadFile(path.c_str()), c.loads) << c.what;
  }
}

}  // namespace
