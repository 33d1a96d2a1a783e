/*
 * Checks how the program's folder is found. DirectoryOfPath cuts a path string at its last slash
 * or backslash. ProgramDirectoryOf uses the folder of the path the shell gave only when that path
 * names the same file as the executable link. Otherwise it uses the folder of the link's target,
 * or an empty string when nothing resolves.
 */
#include "platform/desktop/ProgramDirectory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A path with no separator after index 0 comes back whole. A trailing separator is cut like any
// other, and slash and backslash both count.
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

// A program in game/, reached as the kernel's link to the running
// executable is (exe, a symbolic link), beside another program in tools/.
TEST(ProgramDirectory, TheShellsPathOnlyWhenItNamesThisVeryProgram) {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/program-folder-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  char resolved[PATH_MAX];
  // realpath resolves any links in the temporary folder's own path, so the expected folders
  // compare equal to resolved ones.
  ASSERT_NE(realpath(pattern, resolved), nullptr);
  const std::string root = resolved;
  for (const char* folder : {"game", "links", "copy", "tools"}) fs::create_directory(root + "/" + folder);
  std::ofstream(root + "/game/prog") << "program";
  std::ofstream(root + "/tools/env") << "another program";
  fs::create_symlink(root + "/game/prog", root + "/exe");
  // The target is relative to links/, so following it leads to game/prog.
  fs::create_symlink("../game/prog", root + "/links/alias");
  // A hard link is the same file under a second name, so its own folder copy/ is kept rather than
  // game/.
  fs::create_hard_link(root + "/game/prog", root + "/copy/prog");
  const std::string exe = root + "/exe";

  const struct {
    const char* what;
    std::string named;
    bool unset;
    std::string folder;
  } cases[] = {
      {"the program itself", root + "/game/prog", false, root + "/game"},
      {"a symbolic link to it, resolved", root + "/links/alias", false, root + "/game"},
      {"another name of the same file", root + "/copy/prog", false, root + "/copy"},
      {"a wrapper that started it", root + "/tools/env", false, root + "/game"},
      {"a path that does not resolve", root + "/missing", false, root + "/game"},
      {"unset", "", true, root + "/game"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProgramDirectoryOf(c.unset ? nullptr : c.named.c_str(), exe.c_str()), c.folder);
  }
  // With no named path and an exe link that does not exist, the answer is empty.
  EXPECT_EQ(ProgramDirectoryOf(nullptr, (root + "/no-exe").c_str()), "") << "nothing resolves";
  fs::remove_all(root);
}

}  // namespace
