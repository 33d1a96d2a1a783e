#include "compat/wince/ProfileKeywords.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "compat/wince/Script.h"
#include "compat/wince/TextUnits.h"

namespace device {

namespace {

using Form = ArgumentForm;
using Arguments = ProfileArguments;

// The largest DWORD, and so the largest tick count of the device's 32-bit
// counter.
constexpr long long kLargestDword = 0xFFFFFFFFll;

// The clock's limits keep its 64-bit counts far from wrapping: at a
// gigahertz the performance counter holds 292 years, and at a second a read
// the virtual clock takes 9 * 10^9 reads to get there. A step of 0 (time
// moves only by Sleep and the control API) is for in-process tests; a
// profile file refuses it (DeviceControl.cpp).
constexpr long long kLargestClockStep = 1'000'000;
constexpr long long kLargestPerfFrequency = 1'000'000'000;

// Room on the storage card, 1 PiB at most: beyond any card, and far from
// the ends of the signed count of bytes stored, which goes below 0 as files
// that were there before the limit are deleted.
constexpr long long kLargestWriteLimit = 1ll << 50;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool ParseHexBytes(const std::string& text, std::vector<uint8_t>* bytes) {
  std::string digits;
  for (char c : text)
    if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    else if (c != '-' && c != ':') return false;
  if (digits.empty() || digits.size() % 2) return false;
  bytes->clear();
  for (size_t i = 0; i < digits.size(); i += 2) bytes->push_back(std::stoi(digits.substr(i, 2), nullptr, 16));
  return true;
}

// The OEM text that makes the program write to a fixed physical address,
// which the emulated device does not map.
bool NamesFixedAddressFamily(const std::u16string& oem) { return oem.size() >= 15 && oem.substr(12, 3) == u"H38"; }

// Whether a pitch stays short of the largest frame either way: a pitch
// beyond it could not be allocated, nor kept in an int. (No llabs: the
// lowest 64-bit number has no positive twin.)
bool PitchFits(long long pitch) { return pitch > -kLargestFrame && pitch < kLargestFrame; }

void Screen(Profile& p, const Arguments& a, std::string* refusal) {
  // The row pitch follows the width at the x pitch already set.
  const long long yPitch = a.numbers[0] * p.frameXPitch;
  if (!PitchFits(yPitch)) {
    *refusal = "a screen " + a.words[0] + " pixels wide at " + std::to_string(p.frameXPitch) +
               " bytes a pixel spans more than the device holds";
    return;
  }
  p.screenWidth = a.numbers[0], p.screenHeight = a.numbers[1];
  p.frameYPitch = static_cast<int>(yPitch);
}

void Frame(Profile& p, const Arguments& a, std::string* refusal) {
  const auto& n = a.numbers;
  if (n[0] != 16 && n[0] != 8 && n[0] != 4) {
    *refusal = UnusableLine(a);
  } else if (!PitchFits(n[1]) || !PitchFits(n[2])) {
    *refusal = "frame pitches of " + a.words[1] + " and " + a.words[2] + " bytes span more than the device holds";
  } else {
    p.frameBpp = n[0], p.frameXPitch = n[1], p.frameYPitch = n[2];
  }
}

void Root(Profile& p, const Arguments& a, std::string* refusal) {
  struct stat status;
  if (stat(a.text.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
    *refusal = "the device root " + Printable(a.text) + " is not a folder";
  else
    p.root = a.text;
}

// Why the device could not create (or replace) a host file it writes, empty
// when it can; a file it made to find out is removed again. A FIFO that no
// one reads is refused rather than waited for.
std::string UncreatableFile(const std::string& path) {
  const bool existed = access(path.c_str(), F_OK) == 0;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + Printable(path) + ": " + std::strerror(errno);
  close(fd);
  if (!existed) unlink(path.c_str());
  return "";
}

// The program reads its pack from the module's file, so that must be a
// file: a FIFO would block its open, a device never end its reads.
void ModuleHost(Profile& p, const Arguments& a, std::string* refusal) {
  struct stat status;
  if (stat(a.text.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    *refusal = "the module host " + Printable(a.text) + " is not a regular file";
  else
    p.moduleHost = a.text;
}

void JournalFile(Profile& p, const Arguments& a, std::string* refusal) {
  if (std::string why = UncreatableFile(a.text); !why.empty())
    *refusal = "the journal " + why;
  else
    p.journalPath = a.text;
}

void ExitDump(Profile& p, const Arguments& a, std::string* refusal) {
  if (std::string why = UncreatableFile(a.text); !why.empty())
    *refusal = "the exit dump " + why;
  else
    p.exitDump = a.text;
}

void Gapi(Profile& p, const Arguments& a, std::string*) {
  const std::string& mode = a.words[0];
  p.gapi = mode == "on" ? GapiMode::On : mode == "off" ? GapiMode::Off : mode == "failing" ? GapiMode::Failing
                                                                                          : GapiMode::NullDraw;
}

void ShellWindow(Profile& p, const Arguments& a, std::string* refusal) {
  if (a.words.size() != 5) {
    *refusal = UnusableLine(a);
    return;
  }
  // Edges of 16 bits, as the pen's coordinates are: the program takes a
  // window's size as the difference of its edges and moves it to the
  // bottom of the screen, which must not overflow a LONG.
  long long n[4];
  for (int i = 0; i < 4; ++i) {
    if (!ParseProfileNumber(a.words[i + 1], &n[i]) || n[i] < INT16_MIN || n[i] > INT16_MAX) {
      *refusal = "bad shell-window rectangle (edges from -32768 to 32767): " + Printable(a.line);
      return;
    }
  }
  RECT r{static_cast<LONG>(n[0]), static_cast<LONG>(n[1]), static_cast<LONG>(n[2]), static_cast<LONG>(n[3])};
  p.shellWindows.push_back({a.words[0], r});
}

void Oem(Profile& p, const Arguments& a, std::string* refusal) {
  std::u16string oem = Widen(a.text);
  if (NamesFixedAddressFamily(oem))
    *refusal = "an OEM text with H38 at units 12-14 needs fixed frame memory the device does not map";
  else
    p.oem = oem;
}

// A time the device's calendar can hold: the program may look a month or a
// weekday up in a table of its own.
void LocalTime(Profile& p, const Arguments& a, std::string* refusal) {
  const auto& n = a.numbers;
  constexpr long long kLowest[] = {1601, 1, 1, 0, 0, 0, 0}, kHighest[] = {30827, 12, 31, 23, 59, 59, 999};
  for (size_t i = 0; i < 7; ++i)
    if (n[i] < kLowest[i] || n[i] > kHighest[i]) {
      *refusal = "local-time needs a year 1601-30827, month 1-12, day 1-31, hour 0-23, minute and second 0-59 and "
                 "millisecond 0-999: " + a.line;
      return;
    }
  p.localTime = SYSTEMTIME{static_cast<WORD>(n[0]), static_cast<WORD>(n[1]), 0, static_cast<WORD>(n[2]),
                           static_cast<WORD>(n[3]), static_cast<WORD>(n[4]), static_cast<WORD>(n[5]),
                           static_cast<WORD>(n[6])};
}

void Adapters(Profile& p, const Arguments& a, std::string* refusal) {
  p.adapters.clear();
  for (const std::string& mac : a.words) {
    std::vector<uint8_t> bytes;
    if (!ParseHexBytes(mac, &bytes) || bytes.size() > 8) {
      *refusal = "bad adapter address " + Printable(mac);
      return;
    }
    p.adapters.push_back(bytes);
  }
}

void DeviceId(Profile& p, const Arguments& a, std::string* refusal) {
  if (!ParseHexBytes(a.text, &p.deviceId)) *refusal = UnusableLine(a);
}

void DeviceIdSizes(Profile& p, const Arguments& a, std::string* refusal) {
  if (a.words.empty()) {
    *refusal = UnusableLine(a);
    return;
  }
  p.deviceIdSizes.clear();
  for (const std::string& word : a.words) {
    long long size;
    if (!ParseProfileNumber(word, &size) || size < 0 || size > kLargestDword) {
      *refusal = "bad device-id size " + Printable(word);
      return;
    }
    p.deviceIdSizes.insert(size);
  }
}

// An action of the input script, at a time or after a flip: the rest of the
// line after the time.
void Scripted(Profile& p, const Arguments& a, bool atFlip, std::string* refusal) {
  long long when;
  if (a.words.size() < 2) {
    *refusal = UnusableLine(a);
  } else if (!ParseProfileNumber(a.words[0], &when) || when < 0) {
    *refusal = "bad time in: " + Printable(a.line.substr(0, a.line.find('#')));
  } else {
    const std::string action = a.text.substr(a.text.find_first_not_of(" \t", a.words[0].size()));
    const std::string file = ActionFile(action);
    if (std::string problem = ActionProblem(action); !problem.empty())
      *refusal = problem;
    else if (std::string why = file.empty() ? "" : UncreatableFile(file); !why.empty())
      *refusal = "the action " + Printable(action) + " " + why;
    else
      p.script.push_back({atFlip, static_cast<uint64_t>(when), action, false});
  }
}

// The keywords in their documented order.
constexpr ProfileKeyword kKeywords[] = {
    {"screen", "W H", Form::Numbers, Screen, {1, 4096}},
    {"frame", "BPP XPITCH YPITCH", Form::Numbers, Frame},
    {"frame-bytes", "N", Form::Numbers,
     [](Profile& p, const Arguments& a, std::string*) { p.frameBytes = a.numbers[0]; }, {1, kLargestFrame - 1}},
    {"gapi", "on|off|failing|null-draw", Form::Choice, Gapi},
    {"raw", "on|off", Form::Choice, [](Profile& p, const Arguments& a, std::string*) { p.raw = a.words[0] == "on"; }},
    {"raw-size", "W H", Form::Numbers,
     [](Profile& p, const Arguments& a, std::string*) { p.rawWidth = a.numbers[0], p.rawHeight = a.numbers[1]; },
     {0, INT_MAX}},
    {"library-missing", "NAME", Form::Word,
     [](Profile& p, const Arguments& a, std::string*) { p.missingLibraries.insert(Lower(a.words[0])); }},
    {"export-missing", "NAME", Form::Word,
     [](Profile& p, const Arguments& a, std::string*) { p.missingExports.insert(a.words[0]); }},
    {"shell-window", "CLASS L T R B", Form::Words, ShellWindow},
    {"other-instance", "", Form::None, [](Profile& p, const Arguments&, std::string*) { p.otherInstance = true; }},
    {"window-create", "ok|fail", Form::Choice,
     [](Profile& p, const Arguments& a, std::string*) { p.windowCreateFails = a.words[0] == "fail"; }},
    {"oem", "TEXT", Form::Text, Oem},
    {"oem-fail", "", Form::None, [](Profile& p, const Arguments&, std::string*) { p.oem.reset(); }},
    {"platform", "TEXT", Form::Text, [](Profile& p, const Arguments& a, std::string*) { p.platform = Widen(a.text); }},
    {"platform-fail", "", Form::None, [](Profile& p, const Arguments&, std::string*) { p.platform.reset(); }},
    {"root", "HOSTDIR", Form::Text, Root},
    {"module", "DEVICEPATH", Form::Text,
     [](Profile& p, const Arguments& a, std::string*) { p.modulePath = Widen(a.text); }},
    {"module-host", "HOSTPATH", Form::Text, ModuleHost},
    {"journal", "HOSTFILE", Form::Text, JournalFile},
    {"clock", "real|virtual", Form::Choice,
     [](Profile& p, const Arguments& a, std::string*) { p.virtualClock = a.words[0] == "virtual"; }},
    {"clock-step-us", "N", Form::Numbers,
     [](Profile& p, const Arguments& a, std::string*) { p.clockStepMicros = a.numbers[0]; },
     {0, kLargestClockStep}},
    {"tick-start", "N", Form::Numbers,
     [](Profile& p, const Arguments& a, std::string*) { p.tickStart = static_cast<uint32_t>(a.numbers[0]); },
     {0, kLargestDword}},
    {"perf-frequency", "N", Form::Numbers,
     [](Profile& p, const Arguments& a, std::string*) { p.perfFrequency = a.numbers[0]; },
     {0, kLargestPerfFrequency}},
    {"local-time", "Y M D h m s ms", Form::Numbers, LocalTime},
    {"vibrate-caps", "A F", Form::Numbers,
     [](Profile& p, const Arguments& a, std::string*) {
       p.vibrateAmplitude = a.numbers[0], p.vibrateFrequency = a.numbers[1];
     },
     {INT_MIN, INT_MAX}},
    {"vibrate-result", "ok|notimpl", Form::Choice,
     [](Profile& p, const Arguments& a, std::string*) { p.vibrateNotImplemented = a.words[0] == "notimpl"; }},
    {"wave-devices", "N", Form::Numbers,
     [](Profile& p, const Arguments& a, std::string*) { p.waveDevices = a.numbers[0]; }, {0, 15}},
    {"wave-open", "ok|fail", Form::Choice,
     [](Profile& p, const Arguments& a, std::string*) { p.waveOpenFails = a.words[0] == "fail"; }},
    {"audio", "manual|play", Form::Choice,
     [](Profile& p, const Arguments& a, std::string*) { p.audioPlays = a.words[0] == "play"; }},
    {"dialog", "DEVICEPATH", Form::Text,
     [](Profile& p, const Arguments& a, std::string*) { p.dialogAnswers.push_back(Widen(a.text)); }},
    {"dialog-cancel", "", Form::None,
     [](Profile& p, const Arguments&, std::string*) { p.dialogAnswers.push_back(std::nullopt); }},
    {"adapters", "MAC...", Form::Words, Adapters},
    {"adapters-error", "CODE", Form::Numbers,
     [](Profile& p, const Arguments& a, std::string*) { p.adaptersError = a.numbers[0]; }, {1, kLargestDword}},
    {"device-id", "HEX", Form::Text, DeviceId},
    {"device-id-sizes", "N...", Form::Words, DeviceIdSizes},
    {"read-fail", "on|off", Form::Choice,
     [](Profile& p, const Arguments& a, std::string*) { p.readFails = a.words[0] == "on"; }},
    {"write-limit", "N", Form::Numbers,
     [](Profile& p, const Arguments& a, std::string*) { p.writeLimit = a.numbers[0]; }, {0, kLargestWriteLimit}},
    {"display", "headless|window", Form::Choice,
     [](Profile& p, const Arguments& a, std::string*) { p.window = a.words[0] == "window"; }},
    {"scale", "N", Form::Numbers, [](Profile& p, const Arguments& a, std::string*) { p.scale = a.numbers[0]; }, {1, 8}},
    {"at", "MS ACTION", Form::Words, [](Profile& p, const Arguments& a, std::string* r) { Scripted(p, a, false, r); }},
    {"flip", "N ACTION", Form::Words, [](Profile& p, const Arguments& a, std::string* r) { Scripted(p, a, true, r); }},
    {"exit-dump", "HOSTFILE", Form::Text, ExitDump},
};

}  // namespace

std::span<const ProfileKeyword> ProfileKeywords() { return kKeywords; }

}  // namespace device
