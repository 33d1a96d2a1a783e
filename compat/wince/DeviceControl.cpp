#include "compat/wince/DeviceControl.h"

#include <fstream>
#include <sstream>

#include "compat/wince/Clock.h"
#include "compat/wince/DeviceCore.h"
#include "compat/wince/FrameMemory.h"
#include "compat/wince/Journal.h"
#include "compat/wince/MessageQueues.h"
#include "compat/wince/Profile.h"
#include "compat/wince/Resets.h"
#include "compat/wince/Script.h"
#include "compat/wince/WindowRegistry.h"

namespace device {

bool Configure(const std::string& lines, std::string* error) {
  DeviceLock lock(DeviceMutex());
  // Lines go to a copy, which becomes the profile only when the device can
  // honour all of it: a refused profile leaves the one before.
  Profile profile = TheProfile();
  std::istringstream in(lines);
  std::string problem;
  for (std::string line; problem.empty() && std::getline(in, line);) problem = ApplyProfileLine(profile, line);
  if (problem.empty()) problem = FrameMemoryProblem(profile);
  if (!problem.empty()) {
    if (error) *error = problem;
    return false;
  }
  TheProfile() = profile;
  if (!profile.journalPath.empty()) OpenJournalFile(profile.journalPath);
  return true;
}

bool ConfigureFromFile(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read the device profile " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Configure(text.str(), error);
}

void Reset() {
  DeviceLock lock(DeviceMutex());
  TheProfile() = Profile{};
  ResetWaveDevice();
  ResetWindows();
  ResetKeys();
  ResetFrameMemory();
  ResetLibraries();
  ResetPalettes();
  ResetFiles();
  EmptyAllQueues();
  ClearJournalLines();
  RestartClock();
}

void AdvanceClock(uint64_t milliseconds) { AdvanceClockMicros(milliseconds * 1000); }

uint64_t ClockMicroseconds() { return PeekClockMicros(); }

bool RunAction(const std::string& action, std::string* error) { return RunActionNow(action, error); }

HWND MainWindow() { return ProgramWindow(); }

std::vector<std::string> Journal() { return JournalLines(); }

void ClearJournal() { ClearJournalLines(); }

}  // namespace device
