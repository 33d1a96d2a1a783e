// pondle-ce asked to show its screen in a window: a display that cannot be
// used ends the program with the reason and status 1, within the patience a
// silent display gets, instead of waiting for good; a slow one that works
// shows the window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <vector>

#include "FakeDisplay.h"
#include "HandheldRun.h"
#include "PondleMedia.h"
#include "PrivateXServer.h"

namespace {

const std::string kUnshown = "the device's screen cannot be shown: the X display ";

TEST(PondleOnItsDisplay, AnUnusableOneEndsTheProgramWithTheReasonAndStatusOne) {
  const FakeDisplay silent(FakeDisplay::Behaviour::kSilent);
  const FakeDisplay stalling(FakeDisplay::Behaviour::kStallsInItsAnswer);
  const FakeDisplay closing(FakeDisplay::Behaviour::kClosesAtOnce);
  const PrivateXServer guarded;
  for (const FakeDisplay* display : {&silent, &stalling, &closing})
    ASSERT_FALSE(display->Name().empty()) << "no free display number";
  ASSERT_GE(guarded.Number(), 0) << "no private X server";
  const std::string noCookie = testing::TempDir() + "/no-cookie-ce-" + std::to_string(getpid());
  guarded.WriteAuthority(noCookie, {});
  const struct {
    std::string display;
    std::string message;
  } cases[] = {
      {silent.Name(), kUnshown + silent.Name() + " does not answer\n"},
      {stalling.Name(), kUnshown + stalling.Name() + " stalled in its answer\n"},
      {closing.Name(), kUnshown + closing.Name() + " closed the connection\n"},
      {guarded.Name(), kUnshown + guarded.Name() +
                           " refused the connection: Authorization required, but no authorization protocol "
                           "specified\n"},
  };
  // The runs wait out their displays side by side.
  std::vector<std::future<ProgramResult>> results;
  for (const auto& c : cases) {
    results.push_back(std::async(std::launch::async, [&c, &noCookie] {
      HandheldRun run;
      run.Program().UnsetEnv("SDL_VIDEODRIVER");
      run.Program().SetEnv("DISPLAY", c.display);
      run.Program().SetEnv("XAUTHORITY", noCookie);
      return run.Run(PONDLE_CE, "display window");
    }));
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    const ProgramResult result = results[i].get();
    ASSERT_TRUE(result.exited) << "still waiting for the display when it was stopped: " << cases[i].message;
    EXPECT_EQ(result.status, 1) << cases[i].message;
    EXPECT_EQ(result.err, cases[i].message);
  }
  std::remove(noCookie.c_str());
}

// A working display that serves each connection only after 8 s, as a server
// resetting on a starved machine does: the window opens, the game plays, and
// the Back key ends it.
TEST(PondleOnItsDisplay, ASlowOneShowsTheWindow) {
  const PrivateXServer server;
  ASSERT_GE(server.Number(), 0) << "no private X server";
  const FakeDisplay slow(FakeDisplay::Behaviour::kRelaysLate, std::chrono::seconds(8), server.SocketPath());
  ASSERT_FALSE(slow.Name().empty()) << "no free display number";
  HandheldRun run;
  const std::string folder = InstallPondleMedia(run);
  const std::string cookie = run.Program().TempDir() + "/cookie";
  server.WriteAuthority(cookie, {slow.Number()});
  run.Program().UnsetEnv("SDL_VIDEODRIVER");
  run.Program().SetEnv("DISPLAY", slow.Name());
  run.Program().SetEnv("XAUTHORITY", cookie);
  const ProgramResult result = run.Run(PONDLE_CE, "display window\nat 1000 key-down 27\n", 180, folder);
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
}

}  // namespace
