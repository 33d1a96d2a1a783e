#include "compat/wince/DeviceControl.h"

#include <fstream>
#include <sstream>

#include "compat/wince/Clock.h"
#include "compat/wince/DeviceCore.h"
#include "compat/wince/Journal.h"
#include "compat/wince/MessageQueues.h"
#include "compat/wince/Profile.h"
#include "compat/wince/Resets.h"
#include "compat/wince/Script.h"
#include "compat/wince/WindowRegistry.h"

namespace device {

bool Configure(const std::string& lines, std::string* error) {
  DeviceLock lock(DeviceMutex());
  Profile& profile = TheProfile();
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) {
    std::string problem = ApplyProfileLine(profile, line);
    if (!problem.empty()) {
      if (error) *error = problem;
      return false;
    }
  }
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
