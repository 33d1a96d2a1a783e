// Real key and mouse events, sent through the X server with xdotool, reach
// the input commands of a running program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRun.h"

namespace {

const std::string kProgram = DEVICE_TEST_GAME;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void Xdo(const std::string& arguments) {
  const std::string command = "xdotool " + arguments;
  ASSERT_EQ(system(command.c_str()), 0) << command;
}

// Holds keys over several frames, then lets go of them in reverse order (the
// modifier last, as a person would): the program polls key states once per
// frame.
void Press(const std::string& key, const std::string& modifier = "") {
  Xdo("keydown " + modifier + " " + key);
  Pause(120);
  Xdo("keyup " + key + " " + modifier);
  Pause(80);
}

// What the game printed after "ready" (start-up prints its own lines).
std::string AfterReady(const ProgramResult& result) {
  const size_t ready = result.out.find("ready\n");
  return ready == std::string::npos ? "(not ready) " + result.out + result.err : result.out.substr(ready + 6);
}

// Runs the test game in a mode; `drive` runs on a second thread once the
// program has printed "ready".
ProgramResult RunDriven(const char* mode, const std::function<void()>& drive, ProgramRun& run) {
  run.SetEnv("CORVANE_DEVICE_MODE", mode);
  std::thread driver([&] {
    const std::string out = run.TempDir() + "/stdout.txt";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadFileBytes(out).find("ready\n") == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return;
      Pause(20);
    }
    Pause(300);  // the window is mapped and has taken the input grab
    drive();
  });
  ProgramResult result = run.Run(kProgram, {}, 40);
  driver.join();
  return result;
}

TEST(InputProgram, KeysReachKeyDownAndInKey) {
  ProgramRun run;
  const ProgramResult result = RunDriven("keys", [] {
    Press("a");
    Press("b", "shift");
    Press("1", "shift");
    Press("F1");
    Press("Return");
    Press("q");
  }, run);
  ASSERT_TRUE(result.exited) << result.out << result.err;
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(AfterReady(result),
            "char 97\n"
            "char 66\n"
            "char 49\n"
            "char 10\n"
            "enter 1 1\n"
            "enter 0 0\n"
            "char 113\n")
      << result.err;
}

TEST(InputProgram, LineEditorTakesTypedText) {
  ProgramRun run;
  const ProgramResult result = RunDriven("lines", [] {
    for (const char* key : {"a", "b", "BackSpace", "c", "Return"}) Press(key);
    for (const char* key : {"a", "period", "t", "x", "t", "Return"}) Press(key);
    for (const char* key : {"4", "2", "Return"}) Press(key);
  }, run);
  ASSERT_TRUE(result.exited) << result.out << result.err;
  EXPECT_EQ(AfterReady(result),
            "line [Hi ac]\n"
            "file [File:a.txt]\n"
            "number 42\n")
      << result.err;
}

TEST(InputProgram, MouseMotionAndButtonsReachQueryMouse) {
  ProgramRun run;
  const ProgramResult result = RunDriven("mouse", [] {
    for (int step = 0; step < 10; ++step) {
      Xdo("mousemove_relative -- 3 2");
      Pause(30);
    }
    Pause(100);
    Xdo("mousedown 1");
    Pause(150);
    Xdo("mouseup 1");
    Pause(150);
    Xdo("mousedown 3");
    Pause(150);
    Xdo("mouseup 3");
  }, run);
  ASSERT_TRUE(result.exited) << result.out << result.err;
  EXPECT_EQ(result.out.find("changed within a frame"), std::string::npos) << result.out;
  double dx = 0, dy = 0, x = 0, y = 0, left = 0, right = 0;
  const size_t total = result.out.find("total ");
  ASSERT_NE(total, std::string::npos) << result.out;
  ASSERT_EQ(sscanf(result.out.c_str() + total, "total %lf %lf\nstate %lf %lf %lf %lf", &dx, &dy, &x, &y, &left,
                   &right),
            6)
      << result.out;
  // Ten steps of (3, 2), each below the server's acceleration threshold.
  EXPECT_EQ(dx, 30);
  EXPECT_EQ(dy, 20);
  EXPECT_EQ(x, 100 + dx) << "the hidden cursor's position is tracked from the start position";
  EXPECT_EQ(y, 100 + dy);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 0);
  EXPECT_NE(result.out.find("clicked again\n"), std::string::npos) << result.out;
}

TEST(InputProgram, WaitKeyReturnsOnAKeyAndEscapeEnds) {
  {
    ProgramRun run;
    const ProgramResult result = RunDriven("waitkey", [] { Press("k"); }, run);
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(AfterReady(result), "key\n");
  }
  {
    ProgramRun run;
    const ProgramResult result = RunDriven("waitkey", [] { Press("Escape"); }, run);
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(AfterReady(result), "") << "Escape ends the program while it waits";
  }
}

TEST(InputProgram, HeldAltF4EndsThePresentLoop) {
  ProgramRun run;
  const ProgramResult result = RunDriven("keys", [] { Press("F4", "alt"); }, run);
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(AfterReady(result), "") << "the frame after Alt+F4 is never reported";
}

TEST(InputProgram, IdleWaitEndsOnAMouseChangeOrAfterEightPasses) {
  ProgramRun run;
  run.SetEnv("CORVANE_DEVICE_MODE", "idle");
  const ProgramResult result = run.Run(kProgram, {}, 60);
  ASSERT_TRUE(result.exited) << result.err;
  double first = -1, second = -1;
  ASSERT_EQ(sscanf(AfterReady(result).c_str(), "idle %lf\nidle %lf", &first, &second), 2) << result.out;
  // The first pass sees the mouse at 100, 100 where it last saw 0, 0.
  EXPECT_LT(first, 100);
  EXPECT_GE(second, 8 * 30);
  EXPECT_LT(second, 30000) << "the idle wait ended only after the program was killed";
}

}  // namespace
