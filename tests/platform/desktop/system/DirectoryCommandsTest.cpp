// The desktop's directory test and listing work on the host's files and the
// process's working directory.
#include <filesystem>
#include <set>
#include <string>

#include "runtime/files/DirectoryListing.h"
#include "runtime/files/FileCommands.h"
#include "tests/files/PrivateDirectory.h"

namespace {

using DirectoryCommandsTest = PrivateDirectoryTest;

// The pattern "*.txt" also picks b.TXT, so matching ignores case, while d.bmp is left out;
// directories are listed whatever the pattern.
TEST_F(DirectoryCommandsTest, ListDirectoryPutsDirectoriesFirst) {
  std::filesystem::create_directories("one");
  std::filesystem::create_directories("two");
  for (const char* name : {"a.txt", "b.TXT", "c.txt", "d.bmp"}) WriteFile(name, "x");
  StringArray names;
  // The result packs both counts: 3 matching files plus 4 directories (".", "..", one, two) times
  // 65536, here 262147.
  EXPECT_EQ(ListDirectory("*.txt", names), 3 + 65536.0 * 4);
  ASSERT_EQ(names.DimensionSize(0), 7);
  std::set<std::string> directories;
  std::set<std::string> files;
  // Sets compare each group without fixing the order inside it.
  for (int i = 0; i < 4; ++i) directories.insert(names.At(i).CStr());
  for (int i = 4; i < 7; ++i) files.insert(names.At(i).CStr());
  EXPECT_EQ(directories, (std::set<std::string>{".", "..", "one", "two"}));
  EXPECT_EQ(files, (std::set<std::string>{"a.txt", "b.TXT", "c.txt"}));
}

TEST(IsDirectoryTest, OnlyExistingDirectories) {
  EXPECT_TRUE(IsDirectory("/"));
  EXPECT_FALSE(IsDirectory("/no-such-directory"));
}

}  // namespace
