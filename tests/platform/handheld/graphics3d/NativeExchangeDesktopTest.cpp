// The desktop side of the native files the handheld reads and writes: the
// same bytes load to the same corners and save back unchanged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine3d/MeshObject.h"
#include "runtime/core/ErrorLog.h"
#include "tests/platform/handheld/graphics3d/NativeTriangle.h"

namespace {

TEST(NativeExchange, TheHandheldsNativeFileLoadsAndSavesUnchangedOnTheDesktop) {
  const std::string path = TemporaryDirectory() + "/triangle.obj";
  const std::vector<uint8_t> bytes = nativetriangle::FileBytes();
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  MeshObject mesh;
  ASSERT_TRUE(mesh.LoadFile(path.c_str()));
  EXPECT_EQ(nativetriangle::CornersOf(mesh), nativetriangle::ExpectedCorners());

  const std::string copy = TemporaryDirectory() + "/copy.obj";
  ASSERT_TRUE(mesh.SaveFile(copy.c_str()));
  std::ifstream in(copy, std::ios::binary);
  const std::vector<uint8_t> saved{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
  EXPECT_EQ(saved, bytes);
}

}  // namespace
