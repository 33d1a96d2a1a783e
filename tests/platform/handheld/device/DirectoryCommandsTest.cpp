// The handheld's directory test and listing read the device, from the
// runtime's current directory, whatever the host's working folder holds.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/handheld/FileAccess.h"
#include "runtime/files/DirectoryListing.h"
#include "runtime/files/FileCommands.h"
#include "runtime/files/WorkingDirectory.h"
#include "tests/ScopedSetting.h"
#include "tests/platform/handheld/device/HandheldFixture.h"

namespace {

class DirectoryCommandsTest : public HandheldTest {
 protected:
  void SetUp() override {
    HandheldTest::SetUp();
    RuntimeCurrentDirectory[0] = 0;
    WriteHostFile("\\saves\\keep.txt", "k");
    WriteHostFile("\\saves\\b.TXT", "b");
    WriteHostFile("\\saves\\caf\xC3\xA9.txt", "c");  // the device's name "caf\xE9.txt"
    WriteHostFile("\\saves\\notes.bmp", "n");
    std::filesystem::create_directories(HostPath("\\saves\\sub"));
    WriteHostFile("\\Program Files\\Pondle\\frog.bmp", "BM");
    std::filesystem::create_directories(HostPath("\\Program Files\\Pondle\\media"));
    // A host working folder with entries of its own, which no command sees.
    const std::string elsewhere = root_ + "-elsewhere";
    std::filesystem::create_directories(elsewhere + "/saves");
    std::ofstream(elsewhere + "/host.txt") << "h";
    bool entered = false;
    workingFolder_.emplace(ChangeDirectoryForScope(elsewhere, &entered));
    ASSERT_TRUE(entered);
  }
  void TearDown() override {
    workingFolder_.reset();
    std::filesystem::remove_all(root_ + "-elsewhere");
    RuntimeCurrentDirectory[0] = 0;
    HandheldTest::TearDown();
  }

  std::optional<ScopedSetting> workingFolder_;
};

TEST_F(DirectoryCommandsTest, IsDirectoryAsksTheDevice) {
  strcpy(RuntimeCurrentDirectory, "\\Program Files\\Pondle");
  const struct {
    const char* path;
    bool directory;
  } cases[] = {
      {"\\saves", true},    {"/SAVES/", true},     {"C:\\saves\\sub", true}, {"\\saves\\keep.txt", false},
      {"\\missing", false}, {"media", true},       {"frog.bmp", false},      {"saves", false},
      {"", false},          {"pondle.exe", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDirectory(c.path), c.directory) << c.path;
  EXPECT_FALSE(IsDirectory(nullptr));
  EXPECT_FALSE(IsDirectory(("\\saves\\" + std::string(300, 's')).c_str())) << "longer than a device path";
  // A relative directory is taken from the current one, as file names are:
  // the program's folder has no saves.
  EXPECT_EQ(ChangeDirectory(StringValue("saves")), 0);
  EXPECT_TRUE(IsDirectory("media"));
  EXPECT_EQ(ChangeDirectory(StringValue("../../saves")), 1);
  EXPECT_TRUE(IsDirectory("sub"));
  EXPECT_FALSE(IsDirectory("keep.txt"));
}

// Directories first, then the files the pattern takes, each in the order of
// the device's search, which lists no "." and "..".
TEST_F(DirectoryCommandsTest, ListDirectoryListsTheCurrentDeviceDirectory) {
  const std::vector<std::string> saves = {"sub", "b.TXT", "caf\xE9.txt", "keep.txt"};
  const struct {
    const char* directory;  // given to ChangeDirectory
    const char* pattern;
    Number answer;
    std::vector<std::string> names;
  } cases[] = {
      {"\\saves", "*.txt", 3 + 65536, saves},
      {"..\\saves\\", "*.TXT", 3 + 65536, saves},  // relative: from the current one
      {"/SAVES", "*.bmp", 1 + 65536, {"sub", "notes.bmp"}},
      {"\\saves", "x*", 65536, {"sub"}},
      {"", "*.bmp", 1 + 65536, {"media", "frog.bmp"}},  // the program's folder
      {"\\saves\\sub", "*", 0, {}},
      {"\\missing", "*", 0, {}},  // refused: \saves\sub stays
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChangeDirectory(StringValue(c.directory)), std::string(c.directory) == "\\missing" ? 0 : 1);
    StringArray names;
    names.Dimension(3);
    EXPECT_EQ(ListDirectory(c.pattern, names), c.answer) << c.directory << " " << c.pattern;
    std::vector<std::string> listed;
    for (int i = 0; i < static_cast<int>(names.DimensionSize(0)); ++i) listed.emplace_back(names.At(i).CStr());
    EXPECT_EQ(listed, c.names) << c.directory << " " << c.pattern;
  }
}

}  // namespace
