#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/files/MediaResolver.h"
#include "tests/ScopedSetting.h"
#include "tests/files/PrivateDirectory.h"
#include "tests/files/TestPack.h"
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

// The longest entry name the tool takes is extracted by the runtime with the
// default temporary directory; one byte more is not, and the tool refuses
// such a name, naming the entry and the limit, and writes no pack.
TEST_F(MakePackTest, ToolRefusesEntryNamesTooLongToExtract) {
  const std::string longest = std::string(kLongestPackEntryName - 4, 'n') + ".bmp";
  const std::string tooLong = "n" + longest;
  // The runtime's side, on a pack written byte by byte; the longer entry
  // comes first, as it would match the longer request by its tail too.
  WriteFile("raw.pak", BuildPack({{tooLong, "too long"}, {longest, "fits"}}, false).bytes);
  std::optional<ScopedSetting> defaultTemporary(SetEnvForScope("TMPDIR", "/tmp"));
  EXPECT_EQ(ResolveContents("raw.pak", longest.c_str()), "fits");
  EXPECT_EQ(ResolveContents("raw.pak", tooLong.c_str()), "<none>");

  WriteFile(longest, "longest");
  ASSERT_EQ(system((std::string(MKPACK_PATH) + " out.pak " + longest).c_str()), 0);
  EXPECT_EQ(ResolveContents("out.pak", longest.c_str()), "longest");
  defaultTemporary.reset();

  WriteFile(tooLong, "too long");
  const std::string command = std::string(MKPACK_PATH) + " refused.pak " + longest + " " + tooLong + " 2>errors.txt";
  const int status = system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  const std::string errors = ReadFile("errors.txt");
  EXPECT_NE(errors.find(tooLong), std::string::npos) << errors;
  EXPECT_NE(errors.find(std::to_string(kLongestPackEntryName)), std::string::npos) << errors;
  EXPECT_FALSE(Exists("refused.pak"));
}

}  // namespace
