#include "compat/wince/Script.h"

#include <climits>
#include <cstdint>
#include <sstream>
#include <vector>

#include "compat/wince/DeviceCore.h"
#include "compat/wince/FrameMemory.h"
#include "compat/wince/Journal.h"
#include "compat/wince/Keys.h"
#include "compat/wince/Profile.h"
#include "compat/wince/ProfileKeywords.h"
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
  uint64_t nextTime = UINT64_MAX, nextFlip = UINT64_MAX;
  for (const ScriptedAction& step : TheProfile().script) {
    if (step.done) continue;
    uint64_t& next = step.atFlip ? nextFlip : nextTime;
    if (step.when < next) next = step.when;
  }
  TheProfile().nextTimedAction.Set(nextTime);
  TheProfile().nextFlipAction.Set(nextFlip);
  runningScript = false;
}

// The most wave headers one audio-complete may finish: far more than a
// program queues, while a count the device could spend minutes on under its
// lock is refused when the profile is read.
constexpr long long kMostCompletions = 65536;

// What an action's verb takes: a number of numbers, each in a range, or a
// host file.
struct ActionForm {
  const char* verb;
  const char* usage;
  size_t numbers;
  long long lowest = LLONG_MIN;
  long long highest = LLONG_MAX;
  bool file = false;
};

constexpr ActionForm kActionForms[] = {
    {"pen-down", "X Y from -32768 to 32767", 2, INT16_MIN, INT16_MAX},
    {"pen-up", "X Y from -32768 to 32767", 2, INT16_MIN, INT16_MAX},
    {"pen-move", "X Y from -32768 to 32767", 2, INT16_MIN, INT16_MAX},
    {"right-down", "X Y from -32768 to 32767", 2, INT16_MIN, INT16_MAX},
    {"right-up", "X Y from -32768 to 32767", 2, INT16_MIN, INT16_MAX},
    {"key-down", "a virtual key 0-255", 1, 0, 255},
    {"key-up", "a virtual key 0-255", 1, 0, 255},
    {"close", "nothing more", 0},
    {"activate", "1 or 0", 1, 0, 1},
    {"menu-enter", "nothing more", 0},
    {"menu-exit", "nothing more", 0},
    // The device's message words are 32 bits, signed or not.
    {"post", "MSG WPARAM LPARAM of 32 bits", 3, INT32_MIN, UINT32_MAX},
    {"audio-complete", "a count 0-65536", 1, 0, kMostCompletions},
    {"audio-dump", "a host file", 0, 0, 0, true},
    {"dump", "a host file", 0, 0, 0, true},
};

// An action split into its verb, the numbers after it and the text from
// the first word that is not a number.
struct ActionWords {
  const ActionForm* form = nullptr;
  std::string verb;
  std::vector<long long> n;
  std::string rest;
};

ActionWords Split(const std::string& action) {
  ActionWords a;
  std::istringstream in(action);
  in >> a.verb;
  for (std::string word;;) {
    const std::streamoff before = in.tellg();
    long long value;
    if (!(in >> word)) break;
    if (!ParseProfileNumber(word, &value)) {
      a.rest = action.substr(action.find_first_not_of(" \t", before));
      break;
    }
    a.n.push_back(value);
  }
  for (const ActionForm& form : kActionForms)
    if (a.verb == form.verb) a.form = &form;
  return a;
}

// Why the action cannot run, empty when it takes its verb's form.
std::string FormProblem(const ActionWords& a) {
  if (a.form == nullptr) return "unknown action";
  const ActionForm& form = *a.form;
  bool fits = a.n.size() == form.numbers && a.rest.empty() != form.file;
  for (long long value : a.n) fits = fits && value >= form.lowest && value <= form.highest;
  return fits ? "" : a.verb + " needs " + form.usage;
}

}  // namespace

void RunTimedActions(uint64_t nowMs) {
  // A program's busy wait reads the clock on every pass: until an action is
  // due, a read costs no lock.
  if (nowMs < TheProfile().nextTimedAction.When()) return;
  RunDue([nowMs](const ScriptedAction& s) { return !s.atFlip && s.when <= nowMs; });
}

void RunFlipActions(uint64_t flip) {
  if (flip < TheProfile().nextFlipAction.When()) return;
  RunDue([flip](const ScriptedAction& s) { return s.atFlip && s.when <= flip; });
}

std::string ActionProblem(const std::string& action) {
  const std::string problem = FormProblem(Split(action));
  return problem.empty() ? "" : problem + ": " + action;
}

std::string ActionFile(const std::string& action) {
  const ActionWords a = Split(action);
  return a.form && a.form->file ? a.rest : "";
}

bool RunActionNow(const std::string& action, std::string* error) {
  const ActionWords a = Split(action);
  auto fail = [&](const std::string& why) {
    if (error) *error = why + ": " + action;
    return false;
  };
  if (std::string problem = FormProblem(a); !problem.empty()) return fail(problem);
  const std::string& verb = a.verb;
  const std::vector<long long>& n = a.n;

  struct PenVerb {
    const char* name;
    UINT message;
  };
  static const PenVerb pens[] = {{"pen-down", WM_LBUTTONDOWN}, {"pen-up", WM_LBUTTONUP},
                                 {"pen-move", WM_MOUSEMOVE},   {"right-down", WM_RBUTTONDOWN},
                                 {"right-up", WM_RBUTTONUP}};
  for (const PenVerb& pen : pens) {
    if (verb != pen.name) continue;
    if (!PostPen(pen.message, static_cast<int>(n[0]), static_cast<int>(n[1]))) return fail("the program has no window");
    return true;
  }
  if (verb == "key-down" || verb == "key-up") {
    SetKeyState(static_cast<int>(n[0]), verb == "key-down");
    return true;
  }
  if (verb == "close") return PostToProgram(WM_CLOSE, 0, 0, error);
  if (verb == "activate") return PostToProgram(WM_ACTIVATE, n[0] ? WA_ACTIVE : WA_INACTIVE, 0, error);
  if (verb == "menu-enter") return PostToProgram(WM_ENTERMENULOOP, 0, 0, error);
  if (verb == "menu-exit") return PostToProgram(WM_EXITMENULOOP, 0, 0, error);
  if (verb == "post") return PostToProgram(static_cast<UINT>(n[0]), n[1], n[2], error);
  if (verb == "audio-complete") {
    // An empty queue ends the count: nothing more would complete.
    for (long long i = 0; i < n[0] && CompleteOldestHeader(); ++i) {
    }
    return true;
  }
  if (verb == "audio-dump") return DumpCapturedAudio(a.rest) || fail("cannot write the audio dump");
  return DumpFrameMemory(a.rest) || fail("cannot write the dump");
}

bool ScriptDumpsSound() {
  DeviceLock lock(DeviceMutex());
  for (const ScriptedAction& step : TheProfile().script)
    if (step.action.rfind("audio-dump ", 0) == 0) return true;
  return false;
}

}  // namespace device
