// The device profile: the shape of the emulated handheld and the scripted
// answers of its calls, set from profile lines (format in Windows.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "compat/wince/WinTypes.h"

namespace device {

enum class GapiMode { On, Off, Failing, NullDraw };

struct ShellWindowShape {
  std::string className;
  RECT rect;
};

// An action of the input script, run once when its time or flip comes.
struct ScriptedAction {
  bool atFlip;          // else at a clock time
  uint64_t when;        // milliseconds, or the flip number
  std::string action;
  bool done;
};

// The clock time (or flip) before which no action of the script is due, so
// that the clock's many reads and a raw frame's many presents pass the
// script by without its lock. A new or copied profile starts at 0: its
// script is looked at again.
class NextScriptDue {
 public:
  NextScriptDue() = default;
  NextScriptDue(const NextScriptDue&) {}
  NextScriptDue& operator=(const NextScriptDue&) {
    when_ = 0;
    return *this;
  }
  uint64_t When() const { return when_; }
  void Set(uint64_t when) { when_ = when; }

 private:
  std::atomic<uint64_t> when_{0};
};

// The most frame memory the device holds, in bytes.
inline constexpr int64_t kLargestFrame = int64_t{1} << 26;

struct Profile {
  int screenWidth = 240;
  int screenHeight = 320;
  int frameBpp = 16;
  int frameXPitch = 2;
  int frameYPitch = 480;
  size_t frameBytes = 0;  // 0: spanned by the pitches
  GapiMode gapi = GapiMode::On;
  bool raw = false;
  int rawWidth = 0;  // 0: the screen's
  int rawHeight = 0;
  std::set<std::string> missingLibraries;  // lower case
  std::set<std::string> missingExports;
  std::vector<ShellWindowShape> shellWindows;
  bool otherInstance = false;
  bool windowCreateFails = false;
  std::optional<std::u16string> oem = u"Corvane Handheld";
  std::optional<std::u16string> platform = u"PocketPC";
  std::string root;  // empty: the working directory
  std::u16string modulePath = u"\\Program Files\\Pondle\\pondle.exe";
  std::string moduleHost;  // empty: the running binary
  std::string journalPath;
  bool virtualClock = false;
  uint64_t clockStepMicros = 1000;
  std::optional<uint32_t> tickStart;
  uint64_t perfFrequency = 1000000;
  std::optional<SYSTEMTIME> localTime;
  int vibrateAmplitude = 2;
  int vibrateFrequency = 2;
  bool vibrateNotImplemented = false;
  unsigned waveDevices = 1;
  bool waveOpenFails = false;
  bool audioPlays = false;
  std::vector<std::optional<std::u16string>> dialogAnswers;  // nullopt: cancel
  std::vector<std::vector<uint8_t>> adapters;
  DWORD adaptersError = 0;
  std::vector<uint8_t> deviceId;
  std::set<uint32_t> deviceIdSizes;  // empty: any size that fits
  bool readFails = false;
  std::optional<uint64_t> writeLimit;
  bool window = false;
  int scale = 2;
  std::vector<ScriptedAction> script;
  NextScriptDue nextTimedAction;  // milliseconds
  NextScriptDue nextFlipAction;   // a flip number
  std::string exitDump;
};

Profile& TheProfile();
// Applies one profile line; answers an error text, empty on success.
std::string ApplyProfileLine(Profile& profile, const std::string& line);

}  // namespace device
