#include "compat/wince/Script.h"

#include <sstream>
#include <vector>

#include "compat/wince/DeviceCore.h"
#include "compat/wince/FrameMemory.h"
#include "compat/wince/Journal.h"
#include "compat/wince/Keys.h"
#include "compat/wince/Profile.h"
#include "compat/wince/WaveDevice.h"
#include "compat/wince/WindowRegistry.h"

namespace device {

namespace {

// Actions may post messages or read the clock themselves; one pass at a time.
thread_local bool runningScript = false;

bool PostToProgram(UINT message, WPARAM wParam, LPARAM lParam, std::string* error) {
  if (PostToProgramWindow(message, wParam, lParam)) return true;
  if (error) *error = "the program has no window";
  return false;
}

template <typename Due>
void RunDue(Due due) {
  if (runningScript) return;
  runningScript = true;
  DeviceLock lock(DeviceMutex());
  for (ScriptedAction& step : TheProfile().script) {
    if (step.done || !due(step)) continue;
    // A message action waits until the program's window exists.
    std::string error;
    if (RunActionNow(step.action, &error)) {
      step.done = true;
    } else if (ProgramWindow()) {
      step.done = true;
      JournalNote(error);
    }
  }
  runningScript = false;
}

}  // namespace

void RunTimedActions(uint64_t nowMs) {
  RunDue([nowMs](const ScriptedAction& s) { return !s.atFlip && s.when <= nowMs; });
}

void RunFlipActions(uint64_t flip) {
  RunDue([flip](const ScriptedAction& s) { return s.atFlip && s.when <= flip; });
}

bool RunActionNow(const std::string& action, std::string* error) {
  std::istringstream in(action);
  std::string verb;
  in >> verb;
  std::vector<long long> n;
  std::string word;
  std::string rest;
  while (in >> word) {
    char* end = nullptr;
    long long value = std::strtoll(word.c_str(), &end, 0);
    if (*end) {
      rest = action.substr(action.find(word));
      break;
    }
    n.push_back(value);
  }
  auto fail = [&](const char* why) {
    if (error) *error = std::string(why) + ": " + action;
    return false;
  };
  auto numbers = [&](size_t count) { return n.size() == count && rest.empty(); };

  struct PenVerb {
    const char* name;
    UINT message;
  };
  static const PenVerb pens[] = {{"pen-down", WM_LBUTTONDOWN}, {"pen-up", WM_LBUTTONUP},
                                 {"pen-move", WM_MOUSEMOVE},   {"right-down", WM_RBUTTONDOWN},
                                 {"right-up", WM_RBUTTONUP}};
  for (const PenVerb& pen : pens) {
    if (verb != pen.name) continue;
    if (!numbers(2)) return fail("needs x and y");
    if (!PostPen(pen.message, static_cast<int>(n[0]), static_cast<int>(n[1]))) return fail("the program has no window");
    return true;
  }
  if (verb == "key-down" || verb == "key-up") {
    if (!numbers(1) || n[0] < 0 || n[0] > 255) return fail("needs a virtual key 0-255");
    SetKeyState(static_cast<int>(n[0]), verb == "key-down");
    return true;
  }
  if (verb == "close" && numbers(0)) return PostToProgram(WM_CLOSE, 0, 0, error);
  if (verb == "activate" && numbers(1)) return PostToProgram(WM_ACTIVATE, n[0] ? WA_ACTIVE : WA_INACTIVE, 0, error);
  if (verb == "menu-enter" && numbers(0)) return PostToProgram(WM_ENTERMENULOOP, 0, 0, error);
  if (verb == "menu-exit" && numbers(0)) return PostToProgram(WM_EXITMENULOOP, 0, 0, error);
  if (verb == "post" && numbers(3)) return PostToProgram(static_cast<UINT>(n[0]), n[1], n[2], error);
  if (verb == "audio-complete" && numbers(1)) {
    for (long long i = 0; i < n[0]; ++i) CompleteOldestHeader();
    return true;
  }
  if (verb == "audio-dump" && n.empty() && !rest.empty()) {
    if (!DumpCapturedAudio(rest)) return fail("cannot write the audio dump");
    return true;
  }
  if (verb == "dump" && n.empty() && !rest.empty()) {
    if (!DumpFrameMemory(rest)) return fail("cannot write the dump");
    return true;
  }
  return fail("unknown action");
}

bool ScriptDumpsSound() {
  DeviceLock lock(DeviceMutex());
  for (const ScriptedAction& step : TheProfile().script)
    if (step.action.rfind("audio-dump ", 0) == 0) return true;
  return false;
}

}  // namespace device
