#include "compat/wince/DeviceControl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "compat/wince/Clock.h"
#include "compat/wince/DeviceCore.h"
#include "compat/wince/FrameMemory.h"
#include "compat/wince/Journal.h"
#include "compat/wince/MessageQueues.h"
#include "compat/wince/Profile.h"
#include "compat/wince/ProfileKeywords.h"
#include "compat/wince/Resets.h"
#include "compat/wince/Script.h"
#include "compat/wince/Viewer.h"
#include "compat/wince/WindowRegistry.h"

namespace device {

namespace {

// The largest profile file the device reads: a profile is a page of
// settings, so anything near this is not one.
constexpr off_t kLargestProfileFile = 1 << 20;

// Applies the lines to a copy, which becomes the profile only when the
// device can honour all of it: a refused profile leaves the one before.
bool ConfigureLines(const std::string& lines, bool fromFile, std::string* error) {
  DeviceLock lock(DeviceMutex());
  Profile profile = TheProfile();
  std::istringstream in(lines);
  std::string problem;
  for (std::string line; problem.empty() && std::getline(in, line);) problem = ApplyProfileLine(profile, line);
  if (problem.empty()) problem = FrameMemoryProblem(profile);
  if (problem.empty()) problem = ViewerProblem(profile);
  // In a file nothing but Sleep would move a clock that stands still, and a
  // program's frame wait polls the counter without sleeping.
  if (problem.empty() && fromFile && profile.virtualClock && profile.clockStepMicros == 0)
    problem = "a virtual clock with clock-step-us 0 never moves while the program polls it";
  if (!problem.empty()) {
    if (error) *error = problem;
    return false;
  }
  TheProfile() = profile;
  if (!profile.journalPath.empty()) OpenJournalFile(profile.journalPath);
  return true;
}

// The text of a profile file, or why it is not one: only a regular file of
// sane size, opened without waiting (a FIFO would block the open).
bool ReadProfileFile(const std::string& path, std::string* text, std::string* why) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    *why = "not a regular file";
  } else if (status.st_size > kLargestProfileFile) {
    *why = "larger than " + std::to_string(kLargestProfileFile) + " bytes";
  } else {
    // The size bounds the read, also for a file that grows meanwhile.
    text->resize(status.st_size);
    size_t got = 0;
    while (got < text->size()) {
      const ssize_t n = read(fd, text->data() + got, text->size() - got);
      if (n <= 0) break;
      got += n;
    }
    if (got < text->size()) *why = "cannot read it";
  }
  close(fd);
  return why->empty();
}

}  // namespace

bool Configure(const std::string& lines, std::string* error) { return ConfigureLines(lines, false, error); }

bool ConfigureFromFile(const std::string& path, std::string* error) {
  std::string text, why;
  if (!ReadProfileFile(path, &text, &why)) {
    if (error) *error = "cannot read the device profile " + Printable(path) + ": " + why;
    return false;
  }
  // An editor's UTF-8 byte-order mark is not part of the first line.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  return ConfigureLines(text, true, error);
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
