// A test game for the input commands: CORVANE_DEVICE_MODE picks what it
// does. It prints "ready" once start-up is done, then reports what the
// commands saw, one line each, while a test drives the keyboard and mouse;
// every read of the input device goes to "input-reads.txt" in the temporary
// directory, so that the test can tell what the game has seen so far.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "InputReadLog.h"
#include "platform/desktop/FrameClock.h"
#include "platform/desktop/PresentFrame.h"
#include "platform/desktop/commands/InputCommands.h"
#include "platform/desktop/commands/InputWaits.h"
#include "platform/desktop/commands/LineInput.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/core/GameEntry.h"

void InitGameGlobals() {}

namespace {

// Frames before a mode gives up waiting for its input: a minute at the
// default 60 frames a second, far more than a test needs however slowly
// it drives the keys.
constexpr int kFrameLimit = 3600;

void Say(const char* format, double a = 0, double b = 0, double c = 0, double d = 0) {
  printf(format, a, b, c, d);
  fflush(stdout);
}

void SayText(const char* label, const StringValue& text) {
  printf("%s [%s]\n", label, text.CStr());
  fflush(stdout);
}

// Characters by code, and the Enter key (scan code 28 and the same number
// plus 256) whenever it changes, until q is typed. Enter is read before the
// character: a key pressed between the reads of a frame then shows as typed
// no later than as held, in the order the lines are printed.
void ReportKeys() {
  Number enter = 0;
  for (int frame = 0; frame < kFrameLimit; ++frame) {
    PresentFrame();
    const Number enterNow = KeyDown(28);
    const Number enterHigh = KeyDown(284);
    const StringValue typed = InKeyCommand();
    if (typed.Length() > 0) Say("char %g\n", static_cast<unsigned char>(typed.CStr()[0]));
    if (enterNow != enter) {
      enter = enterNow;
      Say("enter %g %g\n", enter, enterHigh);
    }
    if (strcmp(typed.CStr(), "q") == 0) return;
  }
  Say("gave up\n");
}

void ReportLines() {
  StringValue text("Hi ");
  LineInput(text, 10.5, 20);
  SayText("line", text);
  SayText("file", FileNamePrompt());
  Say("number %g\n", LineInputNumber(0, 0));
}

// Motion summed over frames (each frame's first read latches it; a second
// read in the frame must repeat it) until the left button is pressed.
void ReportMouse() {
  Number sumX = 0, sumY = 0;
  for (int frame = 0; frame < kFrameLimit; ++frame) {
    PresentFrame();
    LogFrameStart();
    const Number dx = QueryMouse(0), dy = QueryMouse(1);
    if (QueryMouse(0) != dx || QueryMouse(1) != dy) Say("motion changed within a frame\n");
    sumX += dx;
    sumY += dy;
    if (QueryMouse(3) != 0) {
      Say("total %g %g\n", sumX, sumY);
      Number x, y, left, right;
      ReadMouseState(x, y, left, right);
      Say("state %g %g %g %g\n", x, y, left, right);
      WaitMouseButton();
      Say("clicked again\n");
      return;
    }
  }
  Say("gave up\n");
}

// Times the thread gave up the processor of its own accord: each rest
// between the idle wait's passes is one.
double Rests() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_nvcsw);
}

// How long each of two idle waits took, and how often it rested.
void ReportIdleTimes() {
  for (int i = 0; i < 2; ++i) {
    const Number before = ElapsedTimer();
    const double restsBefore = Rests();
    IdleUntilInput();
    Say("idle %g %g\n", ElapsedTimer() - before, Rests() - restsBefore);
  }
}

}  // namespace

void GameMain() {
  const char* mode = getenv("CORVANE_DEVICE_MODE");
  const std::string which = mode != nullptr ? mode : "";
  if (which != "idle") LogInputReads((TemporaryDirectory() + "/input-reads.txt").c_str());
  Say("ready\n");
  if (which == "keys") ReportKeys();
  if (which == "lines") ReportLines();
  if (which == "mouse") ReportMouse();
  if (which == "waitkey") {
    WaitKey();
    Say("key\n");
  }
  if (which == "idle") ReportIdleTimes();
  EndProgramCommand();
}
