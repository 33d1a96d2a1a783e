#include "platform/desktop/ProgramDirectory.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramDirectory, CutsBeforeTheLastSeparatorAfterTheFirstCharacter) {
  const struct {
    const char* path;
    const char* directory;
  } cases[] = {
      {"/usr/games/prog", "/usr/games"},
      {"/prog", "/prog"},  // index 0 is not looked at: the change of folder fails
      {"/", "/"},
      {"", ""},
      {"//prog", "/"},
      {"/usr/games/", "/usr/games"},
      {"C:\\games\\prog.exe", "C:\\games"},
      {"/a\\b/c", "/a\\b"},
      {"prog", "prog"},
  };
  for (const auto& c : cases) EXPECT_EQ(DirectoryOfPath(c.path), c.directory) << c.path;
}

}  // namespace
