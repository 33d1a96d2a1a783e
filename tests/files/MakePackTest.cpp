#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/files/MediaResolver.h"
#include "tests/files/PrivateDirectory.h"
#include "tools/mkpack/PackWriter.h"

namespace {

class MakePackTest : public PrivateDirectoryTest {
 protected:
  std::string ResolveContents(const char* pack, const char* request) {
    MediaResolver resolver;
    resolver.SetPackPath(pack);
    char result[MediaResolver::kResultSize];
    return resolver.Resolve(request, result) ? ReadFile(result) : "<none>";
  }
};

TEST_F(MakePackTest, WrittenPacksResolveWithEitherOffsetSign) {
  const std::vector<PackSource> sources = {{"frog.bmp", std::string(5000, 'f')}, {"empty.txt", ""}};
  for (const bool fromEnd : {false, true}) {
    std::string pack;
    std::string error;
    ASSERT_TRUE(BuildPackBytes(sources, 0, fromEnd, &pack, &error)) << error;
    WriteFile("media.pak", pack);
    EXPECT_EQ(ResolveContents("media.pak", "Media/FROG.BMP"), sources[0].contents);
    EXPECT_EQ(ResolveContents("media.pak", "empty.txt"), "");
    EXPECT_EQ(ResolveContents("media.pak", "toad.bmp"), "<none>");
  }
  std::string pack;
  std::string error;
  EXPECT_FALSE(BuildPackBytes({{std::string(256, 'n'), "x"}}, 0, false, &pack, &error));
}

TEST_F(MakePackTest, ToolAppendsAPackToAProgramFile) {
  WriteFile("frog.bmp", "frog bytes");
  WriteFile("game", "program bytes");
  const std::string command = std::string(MKPACK_PATH) + " --append game frog.bmp";
  ASSERT_EQ(system(command.c_str()), 0);
  EXPECT_EQ(ReadFile("game").substr(0, 13), "program bytes");
  EXPECT_EQ(ResolveContents("game", "frog.bmp"), "frog bytes");
}

// An input that is missing or a directory is named on the error output,
// and no pack is written.
TEST_F(MakePackTest, ToolRefusesInputsThatAreNotFiles) {
  WriteFile("frog.bmp", "frog bytes");
  std::filesystem::create_directory("sprites");
  for (const char* input : {"missing.bmp", "sprites"}) {
    const std::string command = std::string(MKPACK_PATH) + " out.pak frog.bmp " + input + " 2>errors.txt";
    const int status = system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << input;
    EXPECT_NE(WEXITSTATUS(status), 0) << input;
    EXPECT_NE(ReadFile("errors.txt").find(input), std::string::npos) << ReadFile("errors.txt");
    EXPECT_FALSE(Exists("out.pak")) << input;
  }
}

}  // namespace
