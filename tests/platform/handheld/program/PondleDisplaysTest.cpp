// pondle-ce asked to show its screen in a window: a display that cannot be
// used ends the program with the reason and status 1, within the patience a
// silent display gets, instead of waiting for good or playing on in the
// terminal; a slow one that works, or one at another loopback address,
// shows the window.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "HandheldRun.h"
#include "PondleMedia.h"
#include "TestDisplays.h"

namespace {

TEST(PondleOnItsDisplay, AnUnusableOneEndsTheProgramWithTheReasonAndStatusOne) {
  const UnusableDisplays unusable;
  ASSERT_TRUE(unusable.Ready()) << "no free display number, or no private X server";
  // The runs wait out their displays side by side.
  std::vector<std::future<ProgramResult>> results;
  for (const UnusableDisplays::Case& c : unusable.Cases()) {
    results.push_back(std::async(std::launch::async, [&c] {
      HandheldRun run;
      run.Program().UnsetEnv("SDL_VIDEODRIVER");
      run.Program().SetEnv("DISPLAY", c.display);
      run.Program().SetEnv("XAUTHORITY", c.authority);
      return run.Run(PONDLE_CE, "display window");
    }));
  }
  for (size_t i = 0; i < results.size(); ++i) {
    const std::string& display = unusable.Cases()[i].display;
    const ProgramResult result = results[i].get();
    EXPECT_TRUE(result.exited) << "still running when it was stopped: " << display;
    EXPECT_EQ(result.status, 1) << display;
    EXPECT_EQ(result.err, "the device's screen cannot be shown: " + unusable.Cases()[i].reason + "\n") << display;
    EXPECT_EQ(result.out, "") << "nothing but the reason reaches the terminal: " << display;
  }
}

// A working display that serves each connection only after 8 s: the window
// opens, the game plays, and the Back key ends it.
TEST(PondleOnItsDisplay, ASlowOneShowsTheWindow) {
  HandheldRun run;
  const SlowDisplay slow(run.Program().TempDir());
  ASSERT_TRUE(slow.Ready()) << "no free display number, or no private X server";
  const std::string folder = InstallPondleMedia(run);
  run.Program().UnsetEnv("SDL_VIDEODRIVER");
  run.Program().SetEnv("DISPLAY", slow.Name());
  run.Program().SetEnv("XAUTHORITY", slow.Cookie());
  const ProgramResult result = run.Run(PONDLE_CE, "display window\nat 1000 key-down 27\n", 180, folder);
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
}

// A display at a loopback address other than 127.0.0.1, with its cookie
// stored for that address: the window opens as it does for Xlib.
TEST(PondleOnItsDisplay, OneAtAnotherLoopbackAddressShowsTheWindowWithItsCookie) {
  HandheldRun run;
  const OtherLoopbackDisplay display(run.Program().TempDir());
  ASSERT_TRUE(display.Ready()) << "no free display number, no private X server, or no xauth";
  ASSERT_TRUE(display.OpensForXlib()) << "xdpyinfo cannot open " << display.Name();
  const std::string folder = InstallPondleMedia(run);
  run.Program().UnsetEnv("SDL_VIDEODRIVER");
  run.Program().SetEnv("DISPLAY", display.Name());
  run.Program().SetEnv("XAUTHORITY", display.Cookie());
  const ProgramResult result = run.Run(PONDLE_CE, "display window\nat 1000 key-down 27\n", 60, folder);
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
}

}  // namespace
