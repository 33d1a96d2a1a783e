// Real key and mouse events, sent through the X server with xdotool, reach
// the input commands of a running program. The game reads its input once a
// frame, and a busy machine may make a frame as slow as it likes: the test
// holds each key and button until the game's logged reads show that it has
// seen it, and after letting go waits until they show it has seen it go up.
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRun.h"

namespace {

const std::string kProgram = DEVICE_TEST_GAME;
// How long the game may take to see an input or to show what it made of it.
// Only a game that never does waits this long.
constexpr auto kPatience = std::chrono::seconds(60);
// The whole run: beyond any number of slow steps.
constexpr double kRunLimitSeconds = 180;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void Xdo(const std::string& arguments) {
  const std::string command = "xdotool " + arguments;
  ASSERT_EQ(system(command.c_str()), 0) << command;
}

// Whether some other client holds both the pointer and the keyboard grab:
// a grab of the root window then fails as already grabbed. One that
// succeeds is let go at once.
bool InputGrabbedElsewhere(Display* display) {
  const Window root = DefaultRootWindow(display);
  const int pointer = XGrabPointer(display, root, False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  if (pointer == GrabSuccess) XUngrabPointer(display, CurrentTime);
  const int keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (keyboard == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
  XSync(display, False);
  return pointer == AlreadyGrabbed && keyboard == AlreadyGrabbed;
}

// One read of the input device, as the game logged it.
struct InputRead {
  bool mouse = false;
  double frame = 0;  // the start of the frame it belongs to
  int keysHeld = 0;  // lock keys, which SDL holds while their light is on, not counted
  int buttons = 0;
  int dx = 0, dy = 0;  // the motion of every mouse read up to this one
  // The motion of the mouse reads up to this one that came first in a frame
  // the game marked: the motion the game took. What SDL gives a later read
  // of the same frame is lost to it.
  int takenDx = 0, takenDy = 0;
};

// The game's log of its reads, taken in as it grows.
class InputReadLog {
 public:
  explicit InputReadLog(std::string path) : path_(std::move(path)) {}

  // Every read whose line the game has finished.
  const std::vector<InputRead>& Update() {
    std::ifstream in(path_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(consumed_));
    std::stringstream added;
    added << in.rdbuf();
    const std::string text = added.str();
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      Parse(text.substr(start, end - start));
      consumed_ += end + 1 - start;
    }
    return reads_;
  }

  std::string Last() const { return lastLine_; }

 private:
  void Parse(const std::string& line) {
    lastLine_ = line;
    std::istringstream fields(line);
    std::string kind;
    if (fields >> kind && kind == "frame") {
      frameMarked_ = true;
      return;
    }
    InputRead read;
    fields >> read.frame;
    read.mouse = kind == "mouse";
    if (read.mouse) {
      int dx = 0, dy = 0;
      fields >> read.buttons >> dx >> dy;
      dx_ += dx;
      dy_ += dy;
      if (frameMarked_) {
        takenDx_ += dx;
        takenDy_ += dy;
      }
      frameMarked_ = false;
    } else {
      for (int key; fields >> key;)
        if (key < 300 || key > 302) ++read.keysHeld;  // SDL's num, caps and scroll lock
    }
    read.dx = dx_;
    read.dy = dy_;
    read.takenDx = takenDx_;
    read.takenDy = takenDy_;
    reads_.push_back(read);
  }

  const std::string path_;
  size_t consumed_ = 0;
  int dx_ = 0, dy_ = 0;
  int takenDx_ = 0, takenDy_ = 0;
  bool frameMarked_ = false;
  std::vector<InputRead> reads_;
  std::string lastLine_;
};

// Drives a running test game from a second thread, waiting each time for
// the game to show what it has seen. A wait that runs out of patience fails
// the test and ends the driving; keys and buttons are let go whatever
// happens, so that none stays held for the next program.
class Driver {
 public:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  Driver(ProgramRun& run, const std::atomic<bool>& ended)
      : run_(run), ended_(ended), reads_(run.TempDir() + "/input-reads.txt") {}

  // Waits for `done`; false when the program ended first or patience ran out.
  bool WaitUntil(const std::string& what, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!stopped_) {
      if (done()) return true;
      if (ended_) return false;
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the game did not " << what << " within " << kPatience.count()
                      << " s; its last read: " << reads_.Last();
        stopped_ = true;
      }
      Pause(5);
    }
    return false;
  }

  bool WaitForOutput(const std::string& text) {
    return WaitUntil("print " + text, [&] { return Output().find(text) != std::string::npos; });
  }

  bool WaitForEnd() {
    return WaitUntil("end", [&] { return ended_.load(); });
  }

  bool WaitForGrab() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
      ADD_FAILURE() << "no X display";
      stopped_ = true;
      return false;
    }
    const bool grabbed = WaitUntil("take the pointer and keyboard grab", [&] { return InputGrabbedElsewhere(display); });
    XCloseDisplay(display);
    return grabbed;
  }

  // The number of reads the game has logged by now.
  size_t ReadCount() { return reads_.Update().size(); }

  // The index of the first read from `from` on that matches, once the game
  // has made it; kNone when it never does.
  size_t WaitForRead(const std::string& what, size_t from, const std::function<bool(const InputRead&)>& match) {
    size_t found = kNone;
    WaitUntil(what, [&] {
      const std::vector<InputRead>& reads = reads_.Update();
      for (size_t i = from; i < reads.size() && found == kNone; ++i)
        if (match(reads[i])) found = i;
      from = reads.size();
      return found != kNone;
    });
    return found;
  }

  // Waits until two more frames have begun after the read `index`: every
  // later read of its frame, and the whole next frame, then saw the input
  // as it was at that read.
  void WaitTwoFramesAfter(size_t index) {
    for (int frame = 0; frame < 2 && index != kNone; ++frame) {
      const double after = reads_.Update()[index].frame;
      index = WaitForRead("start another frame", index + 1, [&](const InputRead& r) { return r.frame > after; });
    }
  }

  // Presses `key`, with `modifier` held around it, as a person would type it.
  void Type(const std::string& key, const std::string& modifier = "") {
    const std::string keys = modifier.empty() ? key : modifier + " " + key;
    const int count = modifier.empty() ? 1 : 2;
    if (stopped_ || ended_) return;
    const size_t before = ReadCount();
    Xdo("keydown " + keys);
    WaitTwoFramesAfter(WaitForRead("see " + keys + " held", before,
                                   [&](const InputRead& r) { return !r.mouse && r.keysHeld == count; }));
    const size_t held = ReadCount();
    Xdo("keyup " + key + " " + modifier);  // the modifier last
    WaitTwoFramesAfter(
        WaitForRead("see " + keys + " go up", held, [](const InputRead& r) { return !r.mouse && r.keysHeld == 0; }));
  }

  // Holds `keys` until the program ends.
  void HoldUntilEnd(const std::string& keys) {
    Xdo("keydown " + keys);
    WaitForEnd();
    Xdo("keyup " + keys);
  }

  // Holds `key` until the game prints `text`.
  void HoldUntilOutput(const std::string& key, const std::string& text) {
    Xdo("keydown " + key);
    WaitForOutput(text);
    Xdo("keyup " + key);
  }

  void HoldButtonUntilOutput(int button, const std::string& text) {
    Xdo("mousedown " + std::to_string(button));
    WaitForOutput(text);
    Xdo("mouseup " + std::to_string(button));
  }

 private:
  std::string Output() const { return ReadFileBytes(run_.TempDir() + "/stdout.txt"); }

  ProgramRun& run_;
  const std::atomic<bool>& ended_;
  InputReadLog reads_;
  bool stopped_ = false;
};

// What the game printed after "ready" (start-up prints its own lines).
std::string AfterReady(const ProgramResult& result) {
  const size_t ready = result.out.find("ready\n");
  return ready == std::string::npos ? "(not ready) " + result.out + result.err : result.out.substr(ready + 6);
}

// Runs the test game in a mode; `drive` runs on a second thread once the
// program has printed "ready" and holds the input grab.
ProgramResult RunDriven(const char* mode, const std::function<void(Driver&)>& drive, ProgramRun& run) {
  run.SetEnv("CORVANE_DEVICE_MODE", mode);
  std::atomic<bool> ended{false};
  std::thread driver([&] {
    Driver game(run, ended);
    if (game.WaitForOutput("ready\n") && game.WaitForGrab()) drive(game);
  });
  ProgramResult result = run.Run(kProgram, {}, kRunLimitSeconds);
  ended = true;
  driver.join();
  return result;
}

TEST(InputProgram, KeysReachKeyDownAndInKey) {
  ProgramRun run;
  const ProgramResult result = RunDriven("keys", [](Driver& game) {
    game.Type("a");
    game.Type("b", "shift");
    game.Type("1", "shift");
    game.Type("F1");
    game.Type("Return");
    game.Type("q");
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
  const ProgramResult result = RunDriven("lines", [](Driver& game) {
    for (const char* key : {"a", "b", "BackSpace", "c", "Return"}) game.Type(key);
    for (const char* key : {"a", "period", "t", "x", "t", "Return"}) game.Type(key);
    for (const char* key : {"4", "2", "Return"}) game.Type(key);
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
  const ProgramResult result = RunDriven("mouse", [](Driver& game) {
    // Each step is read before the next is made. A step may still arrive
    // between the first read of a frame, which takes the frame's motion, and
    // a later read of the same frame, which repeats it: that motion is lost
    // to the game, as it would be to any script that reads twice a frame.
    // The log tells which reads took motion.
    for (int step = 1; step <= 10; ++step) {
      Xdo("mousemove_relative -- 3 2");
      game.WaitForRead("read mouse step " + std::to_string(step), 0, [&](const InputRead& r) {
        return r.mouse && r.dx >= 3 * step && r.dy >= 2 * step;
      });
    }
    // The left button ends the motion; the game reports and then waits for
    // every button to go up before it takes the next press.
    game.HoldButtonUntilOutput(1, "\nstate ");
    const size_t up = game.WaitForRead("see the left button go up", game.ReadCount(),
                                       [](const InputRead& r) { return r.mouse && r.buttons == 0; });
    // The read after that is the button wait's own (a read by its idle wait
    // that sees the change ends that wait at once).
    if (up != Driver::kNone)
      game.WaitForRead("read the mouse again", up + 1, [](const InputRead& r) { return r.mouse; });
    game.HoldButtonUntilOutput(3, "clicked again\n");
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
  // Ten steps of (3, 2), each below the server's acceleration threshold,
  // reached SDL whole; the game summed what the first read of each frame
  // took, and tracked the hidden cursor from its start position by as much.
  InputReadLog log(run.TempDir() + "/input-reads.txt");
  const std::vector<InputRead>& reads = log.Update();
  ASSERT_FALSE(reads.empty());
  const InputRead& last = reads.back();
  EXPECT_EQ(last.dx, 30);
  EXPECT_EQ(last.dy, 20);
  EXPECT_EQ(dx, last.takenDx);
  EXPECT_EQ(dy, last.takenDy);
  EXPECT_EQ(x, 100 + last.takenDx);
  EXPECT_EQ(y, 100 + last.takenDy);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 0);
  EXPECT_NE(result.out.find("clicked again\n"), std::string::npos) << result.out;
}

TEST(InputProgram, WaitKeyReturnsOnAKeyAndEscapeEnds) {
  {
    ProgramRun run;
    const ProgramResult result = RunDriven("waitkey", [](Driver& game) { game.HoldUntilOutput("k", "key\n"); }, run);
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(AfterReady(result), "key\n");
  }
  {
    ProgramRun run;
    const ProgramResult result = RunDriven("waitkey", [](Driver& game) { game.HoldUntilEnd("Escape"); }, run);
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(AfterReady(result), "") << "Escape ends the program while it waits";
  }
}

TEST(InputProgram, HeldAltF4EndsThePresentLoop) {
  ProgramRun run;
  const ProgramResult result = RunDriven("keys", [](Driver& game) { game.HoldUntilEnd("alt F4"); }, run);
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(AfterReady(result), "") << "the frame after Alt+F4 is never reported";
}

TEST(InputProgram, IdleWaitEndsOnAMouseChangeOrAfterEightPasses) {
  ProgramRun run;
  run.SetEnv("CORVANE_DEVICE_MODE", "idle");
  const ProgramResult result = run.Run(kProgram, {}, kRunLimitSeconds);
  ASSERT_TRUE(result.exited) << result.err;
  double first = -1, firstRests = -1, second = -1, secondRests = -1;
  ASSERT_EQ(sscanf(AfterReady(result).c_str(), "idle %lf %lf\nidle %lf %lf", &first, &firstRests, &second,
                   &secondRests),
            4)
      << result.out;
  // The first pass sees the mouse at 100, 100 where it last saw 0, 0, and
  // ends the wait before resting; the second wait rests after each of its
  // eight passes. Both lines are printed after their wait returned, and a
  // wait that never ends gets its program killed at the run limit, so
  // reading both already shows the second wait ended.
  EXPECT_LT(firstRests, 8) << "the first wait ran its passes out, taking " << first << " ms";
  EXPECT_GE(secondRests, 8);
  EXPECT_GE(second, 8 * 30);
}

}  // namespace
