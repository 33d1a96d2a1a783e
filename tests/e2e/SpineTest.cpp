#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TestDisplays.h"

namespace {

const std::string kProgram = SPINE_TEST_GAME;

TEST(ProgramFrame, StartsWithLogAndExtensionLinesAndPacesFrames) {
  ProgramRun run;
  run.SetEnv("CORVANE_SPINE_MODE", "frames");
  const auto launched = std::chrono::steady_clock::now();
  const ProgramResult result = run.Run(kProgram);
  const auto ended = std::chrono::steady_clock::now();
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 0) << result.err;

  // A limit of 10.9 is 10 frames per second; the deadlines move by whole
  // intervals, so 20 frames take at least 2 s, more when some were late (a
  // busy machine may make any frame late: where the deadlines fall is
  // checked on a made-up clock in the frame limiter's own tests).
  const size_t paced = result.out.find("paced ");
  ASSERT_NE(paced, std::string::npos) << result.out;
  const double ms = std::stod(result.out.substr(paced + 6));
  EXPECT_GE(ms, 1995);
  // The frame timer counts from the present before the last one, made
  // before a rest of 300 ms: it covers the rest and all that came after it.
  double frameTimer = 0, sinceRest = 0;
  const size_t timerLine = result.out.find("\nframe timer ");
  ASSERT_NE(timerLine, std::string::npos) << result.out;
  ASSERT_EQ(sscanf(result.out.c_str() + timerLine, "\nframe timer %lf %lf", &frameTimer, &sinceRest), 2);
  EXPECT_GE(sinceRest, 300);
  EXPECT_GE(frameTimer, sinceRest) << "the frame timer counts from the last present instead of the one before";

  // Before the first present the frame timer counts from the end of
  // start-up, and is never below 1.
  double before = -1, timer = -1, after = -1;
  const size_t first = result.out.find("first frame timer ");
  ASSERT_NE(first, std::string::npos) << result.out;
  ASSERT_EQ(sscanf(result.out.c_str() + first, "first frame timer %lf %lf %lf", &before, &timer, &after), 3);
  EXPECT_GE(timer, std::max(before, 1.0));
  EXPECT_LE(timer, std::max(after, 1.0));
  // Counted from start-up, the elapsed timer reads no more than the time
  // this test saw the program run: start-up came after the launch and the
  // reading before the end. An older origin reads beyond it by all the time
  // between that origin and the launch: decades for the epoch, and for the
  // system's start at least the build that came before this test. Only the
  // order is checked, so a slow machine only widens the bracket; the one
  // millisecond is the timer's whole-millisecond rounding.
  const double bracketMs = std::chrono::duration<double, std::milli>(ended - launched).count();
  EXPECT_LE(after, std::ceil(bracketMs) + 1) << "the elapsed timer counts from start-up, not from some older origin";

  // The window carries the caption the game names.
  EXPECT_NE(result.out.find("window name [Spine test game]\n"), std::string::npos) << result.out;

  // Start-up writes exactly these two entries (the built-in font needs no
  // file), and the program runs in its own folder.
  const std::string directory = kProgram.substr(0, kProgram.rfind('/'));
  EXPECT_EQ(run.ErrorLog(), "Current Dir\r\n" + directory + "\r\n");
  EXPECT_NE(result.out.find("cwd [" + directory + "]\n"), std::string::npos) << result.out;

  const char* entryPoints[] = {"glActiveTextureARB", "glMultiTexCoord2fARB", "glClientActiveTextureARB",
                               "glGenBuffersARB",    "glBindBufferARB",      "glBufferDataARB",
                               "glDeleteBuffersARB", "glMapBufferARB",       "glUnmapBufferARB"};
  size_t at = 0;
  for (const char* name : entryPoints) {
    const std::string line = std::string("ext: ") + name + "   [ OK ]\n";
    const size_t found = result.out.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << result.out;
    at = found + line.size();
  }
}

TEST(ProgramFrame, WorksInItsOwnFolderWhateverStartedIt) {
  // "_" is what the shell ran: a wrapper's path, or nothing at all when a
  // launcher or service started the program.
  const struct {
    const char* what;
    const char* named;  // null: unset
  } cases[] = {
      {"started through env", "/usr/bin/env"},
      {"no \"_\"", nullptr},
      {"\"_\" naming no file", "/no/such/program"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run;
    char resolved[PATH_MAX];
    ASSERT_NE(realpath(run.TempDir().c_str(), resolved), nullptr);
    const std::string game = std::string(resolved) + "/game";
    const std::string away = std::string(resolved) + "/away";
    std::filesystem::create_directory(game);
    std::filesystem::create_directory(away);
    std::filesystem::copy_file(kProgram, game + "/prog");
    std::filesystem::permissions(game + "/prog", std::filesystem::perms::owner_all);
    std::ofstream(game + "/probe.txt") << "media";
    run.SetEnv("CORVANE_SPINE_MODE", "folder");
    if (c.named != nullptr)
      run.SetEnv("_", c.named);
    else
      run.UnsetEnv("_");
    run.StartIn(away);
    const ProgramResult result = run.Run(game + "/prog");
    ASSERT_TRUE(result.exited) << result.err;
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(run.ErrorLog(), "Current Dir\r\n" + game + "\r\n");
    EXPECT_NE(result.out.find("cwd [" + game + "]\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("media found\n"), std::string::npos) << result.out;
    EXPECT_EQ(ReadFileBytes(game + "/folder.ini"), "[s]\r\nk=v\r\n");
    EXPECT_FALSE(std::filesystem::exists(away + "/folder.ini"));
  }
}

TEST(ProgramFrame, EveryEndExitsWithStatusZero) {
  for (const char* mode : {"quit", "escape-event", "returns", "null-devices"}) {
    ProgramRun run;
    run.SetEnv("CORVANE_SPINE_MODE", mode);
    const ProgramResult result = run.Run(kProgram, {}, 60);
    EXPECT_TRUE(result.exited) << mode;
    EXPECT_EQ(result.status, 0) << mode << result.err;
    // Without the debug flag the end writes nothing after start-up's lines.
    if (strcmp(mode, "null-devices") != 0) {
      EXPECT_EQ(run.ErrorLog().find("-End On Line"), std::string::npos) << mode;
    }
  }
}

TEST(ProgramFrame, DebugFlagWritesTheEndLines) {
  const struct {
    const char* mode;
    const char* lines;
  } cases[] = {
      {"debug-end", "-End On Line\r\n0\r\n11\r\n12\r\n4\r\n"},
      {"error-end", "-End On Line\r\n9\r\n-1\r\n0\r\n0\r\n"},
      {"debug-plain", "-End On Line\r\n0\r\n-1\r\n0\r\n0\r\n"},
      // A quit taken by the present call records code 0 on the current line;
      // one taken by the idle wait leaves the recorded error as it was.
      {"debug-quit", "-End On Line\r\n0\r\n7\r\n8\r\n2\r\n"},
      {"debug-idle-quit", "-End On Line\r\n7\r\n4\r\n8\r\n2\r\n"},
      {"null-devices", "-End On Line\r\n0\r\n-1\r\n0\r\n0\r\n"},
      // Memory ran out in the elements of a string array on line 3.
      {"out-of-memory", "-End On Line\r\n7\r\n2\r\n3\r\n0\r\n"},
  };
  for (const auto& c : cases) {
    ProgramRun run;
    run.SetEnv("CORVANE_SPINE_MODE", c.mode);
    const ProgramResult result = run.Run(kProgram);
    EXPECT_EQ(result.status, 0) << c.mode << result.err;
    const std::string log = run.ErrorLog();
    const std::string tail = c.lines;
    ASSERT_GE(log.size(), tail.size()) << log;
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << c.mode;
  }
}

TEST(ProgramFrame, CommandLineJoinsEveryArgumentWithATrailingBlank) {
  const struct {
    std::vector<std::string> args;
    std::string joined;
  } cases[] = {
      {{}, kProgram + " "},
      {{"a", "b"}, kProgram + " a b "},
      {{"", "x y"}, kProgram + "  x y "},
  };
  for (const auto& c : cases) {
    ProgramRun run;
    const ProgramResult result = run.Run(kProgram, c.args);
    EXPECT_NE(result.out.find("command line [" + c.joined + "]\n"), std::string::npos) << result.out;
  }
}

TEST(ProgramFrame, ExitHandlersSaveTheIniThenTheLineFileThenCloseLibraries) {
  ProgramRun run;
  run.SetEnv("CORVANE_SPINE_MODE", "exit-order");
  run.SetEnv("CORVANE_EXIT_PROBE", EXIT_ORDER_PROBE);
  const ProgramResult result = run.Run(kProgram);
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out.find("probe not bound"), std::string::npos) << result.out;
  // Both write the same file: the line file, written second, is what stays.
  EXPECT_EQ(ReadFileBytes(run.TempDir() + "/order.txt"), "line\r\n");
  // The library was closed after both had been written.
  EXPECT_EQ(ReadFileBytes(run.TempDir() + "/probe.txt"), "line\r\n");
}

TEST(ProgramFrame, SdlStartFailureExitsWithStatusOne) {
  ProgramRun run;
  run.SetEnv("SDL_VIDEODRIVER", "no-such-driver");
  const ProgramResult result = run.Run(kProgram);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err.rfind("Couldn't initialize SDL: ", 0), 0u) << result.err;
}

TEST(ProgramFrame, RefusedVideoModeEndsInOrderWithStatusOne) {
  // SDL's dummy video driver starts but offers no OpenGL mode.
  ProgramRun run;
  run.SetEnv("SDL_VIDEODRIVER", "dummy");
  const ProgramResult result = run.Run(kProgram);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err.rfind("Couldn't set GL mode: ", 0), 0u) << result.err;
  EXPECT_EQ(result.out.find("command line"), std::string::npos) << "the game must not run";
}

// A close request made while the window opens ends the program before the
// game runs, as one made in any later frame would.
TEST(ProgramFrame, CloseRequestDuringStartUpEndsTheProgram) {
  ProgramRun run;
  run.SetEnv("CORVANE_SPINE_MODE", "quit-at-start");
  const ProgramResult result = run.Run(kProgram);
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out.find("command line"), std::string::npos) << "the game must not run";
}

// A display that cannot be used ends the program with the reason and
// status 1, before SDL can fall back to a driver that takes over the
// terminal, and within the patience a silent display gets. The runs wait out
// their displays side by side.
TEST(ProgramFrame, WithoutAUsableDisplayEndsWithTheReasonAndStatusOne) {
  const UnusableDisplays unusable;
  ASSERT_TRUE(unusable.Ready()) << "no free display number, or no private X server";
  struct Case {
    const char* display;  // null: not set
    std::string authority;
    std::string reason;
  };
  std::vector<Case> cases = {
      {nullptr, unusable.NoCookie(), "no X display is named (DISPLAY is not set)"},
      {"", unusable.NoCookie(), "no X display is named (DISPLAY is empty)"},
      {":4091", unusable.NoCookie(), "the X display :4091 does not answer"},
  };
  for (const UnusableDisplays::Case& c : unusable.Cases()) cases.push_back({c.display.c_str(), c.authority, c.reason});
  std::vector<std::future<ProgramResult>> results;
  for (const Case& c : cases) {
    results.push_back(std::async(std::launch::async, [&c] {
      ProgramRun run;
      run.UnsetEnv("SDL_VIDEODRIVER");
      run.SetEnv("XAUTHORITY", c.authority);
      if (c.display == nullptr)
        run.UnsetEnv("DISPLAY");
      else
        run.SetEnv("DISPLAY", c.display);
      return run.Run(kProgram);
    }));
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    const ProgramResult result = results[i].get();
    EXPECT_TRUE(result.exited) << cases[i].reason;
    EXPECT_EQ(result.status, 1) << cases[i].reason;
    EXPECT_EQ(result.err, "Couldn't initialize SDL: " + cases[i].reason + "\n");
    EXPECT_EQ(result.out, "") << "nothing but the reason reaches the terminal";
  }
}

// A working display that serves each connection only after 8 s opens the
// window however slowly.
TEST(ProgramFrame, ASlowDisplayOpensTheWindow) {
  ProgramRun run;
  const SlowDisplay slow(run.TempDir());
  ASSERT_TRUE(slow.Ready()) << "no free display number, or no private X server";
  run.UnsetEnv("SDL_VIDEODRIVER");
  run.SetEnv("XAUTHORITY", slow.Cookie());
  run.SetEnv("DISPLAY", slow.Name());
  const ProgramResult result = run.Run(kProgram, {}, 180);
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("window name [Spine test game]\n"), std::string::npos) << result.out;
}

// A display at a loopback address other than 127.0.0.1, with its cookie
// stored for that address, opens as it does for Xlib.
TEST(ProgramFrame, ADisplayAtAnotherLoopbackAddressOpensWithItsCookie) {
  ProgramRun run;
  const OtherLoopbackDisplay display(run.TempDir());
  ASSERT_TRUE(display.Ready()) << "no free display number, no private X server, or no xauth";
  ASSERT_TRUE(display.OpensForXlib()) << "xdpyinfo cannot open " << display.Name();
  run.UnsetEnv("SDL_VIDEODRIVER");
  run.SetEnv("XAUTHORITY", display.Cookie());
  run.SetEnv("DISPLAY", display.Name());
  const ProgramResult result = run.Run(kProgram);
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("window name [Spine test game]\n"), std::string::npos) << result.out;
}

}  // namespace
