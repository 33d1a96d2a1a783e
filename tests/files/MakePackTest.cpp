#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "runtime/files/MediaResolver.h"
#include "tests/ScopedSetting.h"
#include "tests/files/PrivateDirectory.h"
#include "tests/files/TestPack.h"
#include "tests/files/ToolRun.h"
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

  // The names in the working directory.
  static std::set<std::string> Entries() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.insert(entry.path().filename());
    return names;
  }
  static mode_t Mode(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0 ? info.st_mode & 07777 : 0;
  }
};

// Bytes LZO cannot shrink, so that a pack of them outgrows a limit.
std::string Noise(size_t count) {
  std::string bytes(count, '\0');
  uint32_t state = 12345;
  for (char& c : bytes) {
    state = state * 1664525u + 1013904223u;
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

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

// A pack that does not fit under the file-size limit (a full disk) leaves
// the old pack, or the program it was to be appended to, as it was, with its
// permissions, and no file of the attempt beside it; the tool ends with 1
// and the reason. Once there is room, the append works and keeps the mode.
TEST_F(MakePackTest, ToolWritesWholeOrNotAtAll) {
  WriteFile("frog.bmp", "frog bytes");
  WriteFile("noise.bin", Noise(100000));
  ASSERT_EQ(RunTool({MKPACK_PATH, "old.pak", "frog.bmp"}, kNoFileSizeLimit, "errors.txt"), 0);
  WriteFile("game", "program bytes");
  ASSERT_EQ(chmod("game", 0751), 0);
  const struct {
    const char* target;
    std::vector<std::string> args;
  } cases[] = {
      {"old.pak", {MKPACK_PATH, "old.pak", "noise.bin"}},
      {"game", {MKPACK_PATH, "--append", "game", "noise.bin"}},
  };
  const std::set<std::string> files = {"frog.bmp", "noise.bin", "old.pak", "game", "errors.txt"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const std::string before = ReadFile(c.target);
    const mode_t mode = Mode(c.target);
    const int status = RunTool(c.args, 65536, "errors.txt");
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFile("errors.txt"), std::string("mkpack: cannot write ") + c.target + ": File too large\n");
    EXPECT_TRUE(ReadFile(c.target) == before) << "now " << ReadFile(c.target).size() << " bytes";
    EXPECT_EQ(Mode(c.target), mode);
    EXPECT_EQ(Entries(), files);
  }
  EXPECT_EQ(ResolveContents("old.pak", "frog.bmp"), "frog bytes");

  ASSERT_EQ(RunTool({MKPACK_PATH, "--append", "game", "frog.bmp"}, kNoFileSizeLimit, "errors.txt"), 0);
  EXPECT_EQ(ReadFile("game").substr(0, 13), "program bytes");
  EXPECT_EQ(ResolveContents("game", "frog.bmp"), "frog bytes");
  EXPECT_EQ(Mode("game"), 0751u);
  EXPECT_EQ(Entries(), files);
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
