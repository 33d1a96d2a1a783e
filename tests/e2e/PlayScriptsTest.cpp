// scripts/play and scripts/play --handheld on a display that is named but
// cannot be used: the program's own reason reaches the user and the script
// ends with its status 1; a refusal is not taken for silence, and no demo
// plays in the display's place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PrivateXServer.h"
#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// A tree of the scripts over the programs and media already built, with the
// stamps of a finished build, so that the scripts go straight to the game.
std::string TreeWithBuiltGame(const std::string& folder) {
  const std::string tree = folder + "/tree";
  fs::create_directories(tree + "/build/game");
  fs::create_directory_symlink(SCRIPTS_DIR, tree + "/scripts");
  std::vector<std::string> made;
  for (const fs::directory_entry& entry : fs::directory_iterator(BUILT_GAME_DIR)) {
    const std::string name = entry.path().filename().string();
    const std::string extension = entry.path().extension().string();
    if (name != "pondle" && name != "pondle-ce" && extension != ".bmp" && extension != ".xmo" &&
        extension != ".wav")
      continue;
    fs::create_symlink(entry.path(), tree + "/build/game/" + name);
    made.push_back(tree + "/build/game/" + name);
  }
  std::ofstream(tree + "/build/CMakeCache.txt");
  for (const char* program : {"pondle", "pondle-ce"}) {
    std::ofstream stamp(tree + "/build/.built-" + program);
    for (const std::string& path : made) stamp << path << "\n";
  }
  return tree;
}

TEST(PlayScripts, ADisplayTheProgramCannotUseEndsThemWithItsReason) {
  const PrivateXServer server;
  ASSERT_GE(server.Number(), 0) << "no private X server";
  struct Case {
    std::string display;
    bool cookie;
    std::string reason;
  };
  const Case displays[] = {
      {server.Name(), false,
       "the X display " + server.Name() +
           " refused the connection: Authorization required, but no authorization protocol specified"},
      {server.Name() + ".1", true, "No available video device"},
  };
  struct Script {
    std::vector<std::string> args;
    std::string says;  // how the program begins its reason
  };
  const Script scripts[] = {{{}, "Couldn't initialize SDL: "},
                            {{"--handheld"}, "the device's screen cannot be shown: "}};
  for (const Case& c : displays) {
    for (const Script& script : scripts) {
      ProgramRun run;
      const std::string tree = TreeWithBuiltGame(run.TempDir());
      const std::string authority = run.TempDir() + "/authority";
      server.WriteAuthority(authority, c.cookie ? std::vector<int>{server.Number()} : std::vector<int>{});
      run.UnsetEnv("SDL_VIDEODRIVER");
      run.SetEnv("DISPLAY", c.display);
      run.SetEnv("XAUTHORITY", authority);
      std::vector<std::string> args = {tree + "/scripts/play"};
      args.insert(args.end(), script.args.begin(), script.args.end());
      const ProgramResult result = run.Run("/bin/bash", args);
      const std::string what = c.display + (script.args.empty() ? "" : " --handheld");
      ASSERT_TRUE(result.exited) << what;
      EXPECT_EQ(result.status, 1) << what << "\n" << result.out;
      EXPECT_EQ(result.err, script.says + c.reason + "\n") << what;
    }
  }
}

}  // namespace
