#include <gtest/gtest.h>

#include <string>

#include "ProgramRun.h"

namespace {

const std::string kProgram = SPINE_TEST_GAME;

TEST(ProgramFrame, StartsWithLogAndExtensionLinesAndPacesFrames) {
  ProgramRun run;
  run.SetEnv("CORVANE_SPINE_MODE", "frames");
  const ProgramResult result = run.Run(kProgram);
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 0) << result.err;

  // 20 frames at 10 per second, loosely.
  const size_t paced = result.out.find("paced ");
  ASSERT_NE(paced, std::string::npos) << result.out;
  const double ms = std::stod(result.out.substr(paced + 6));
  EXPECT_GE(ms, 1500);
  EXPECT_LE(ms, 3000);

  const std::string directory = kProgram.substr(0, kProgram.rfind('/'));
  EXPECT_EQ(run.ErrorLog().rfind("Current Dir\r\n" + directory + "\r\n", 0), 0u) << run.ErrorLog();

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

TEST(ProgramFrame, EveryEndExitsWithStatusZero) {
  for (const char* mode : {"quit", "escape-event", "returns"}) {
    ProgramRun run;
    run.SetEnv("CORVANE_SPINE_MODE", mode);
    const ProgramResult result = run.Run(kProgram, {}, 20);
    EXPECT_TRUE(result.exited) << mode;
    EXPECT_EQ(result.status, 0) << mode << result.err;
    // Without the debug flag the end writes nothing after start-up's lines.
    EXPECT_EQ(run.ErrorLog().find("-End On Line"), std::string::npos) << mode;
  }
}

TEST(ProgramFrame, DebugFlagWritesTheEndLines) {
  const struct {
    const char* mode;
    const char* lines;
  } cases[] = {
      {"debug-end", "-End On Line\r\n0\r\n11\r\n12\r\n4\r\n"},
      {"error-end", "-End On Line\r\n9\r\n-1\r\n0\r\n0\r\n"},
  };
  for (const auto& c : cases) {
    ProgramRun run;
    run.SetEnv("CORVANE_SPINE_MODE", c.mode);
    const ProgramResult result = run.Run(kProgram);
    EXPECT_EQ(result.status, 0) << c.mode;
    const std::string log = run.ErrorLog();
    const std::string tail = c.lines;
    ASSERT_GE(log.size(), tail.size()) << log;
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << c.mode;
  }
}

TEST(ProgramFrame, CommandLineJoinsEveryArgumentWithATrailingBlank) {
  ProgramRun run;
  const ProgramResult result = run.Run(kProgram, {"a", "b"});
  EXPECT_NE(result.out.find("command line [" + kProgram + " a b ]"), std::string::npos) << result.out;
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

}  // namespace
