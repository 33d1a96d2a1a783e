#include "compat/wince/Profile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "compat/wince/TextUnits.h"

namespace device {

Profile& TheProfile() {
  static Profile& profile = *new Profile;  // outlives every static destructor
  return profile;
}

namespace {

bool ParseNumber(const std::string& word, long long* value) {
  if (word.empty()) return false;
  char* end = nullptr;
  *value = std::strtoll(word.c_str(), &end, 0);
  return *end == 0;
}

// The words of a line after its key; numbers are read on demand.
struct Words {
  std::vector<std::string> items;
  std::string rest;  // everything after the key, trimmed

  bool Numbers(size_t count, std::vector<long long>* out) const {
    if (items.size() != count) return false;
    out->resize(count);
    for (size_t i = 0; i < count; ++i)
      if (!ParseNumber(items[i], &(*out)[i])) return false;
    return true;
  }
};

bool ParseSwitch(const std::string& word, const char* on, const char* off, bool* value) {
  if (word == on) return *value = true, true;
  if (word == off) return *value = false, true;
  return false;
}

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

}  // namespace

std::string ApplyProfileLine(Profile& p, const std::string& rawLine) {
  std::string line = rawLine.substr(0, rawLine.find('#'));
  std::istringstream in(line);
  std::string key;
  if (!(in >> key)) return "";
  Words w;
  for (std::string word; in >> word;) w.items.push_back(word);
  size_t start = line.find(key) + key.size();
  size_t first = line.find_first_not_of(" \t", start);
  size_t last = line.find_last_not_of(" \t\r");
  if (first != std::string::npos && last != std::string::npos && last >= first) w.rest = line.substr(first, last - first + 1);
  std::vector<long long> n;
  const std::string one = w.items.size() == 1 ? w.items[0] : "";

  if (key == "screen" && w.Numbers(2, &n) && n[0] > 0 && n[1] > 0 && n[0] <= 4096 && n[1] <= 4096) {
    p.screenWidth = n[0], p.screenHeight = n[1];
    p.frameYPitch = p.screenWidth * p.frameXPitch;
  } else if (key == "frame" && w.Numbers(3, &n) && (n[0] == 16 || n[0] == 8 || n[0] == 4)) {
    // Pitches beyond the largest frame could not be allocated, nor kept in an int.
    if (std::llabs(n[1]) >= kLargestFrame || std::llabs(n[2]) >= kLargestFrame)
      return "frame pitches of " + w.items[1] + " and " + w.items[2] + " bytes span more than the device holds";
    p.frameBpp = n[0], p.frameXPitch = n[1], p.frameYPitch = n[2];
  } else if (key == "frame-bytes" && w.Numbers(1, &n) && n[0] > 0 && n[0] < kLargestFrame) {
    p.frameBytes = n[0];
  } else if (key == "gapi" && (one == "on" || one == "off" || one == "failing" || one == "null-draw")) {
    p.gapi = one == "on" ? GapiMode::On : one == "off" ? GapiMode::Off : one == "failing" ? GapiMode::Failing : GapiMode::NullDraw;
  } else if (key == "raw" && ParseSwitch(one, "on", "off", &p.raw)) {
  } else if (key == "raw-size" && w.Numbers(2, &n) && n[0] >= 0 && n[1] >= 0) {
    p.rawWidth = n[0], p.rawHeight = n[1];
  } else if (key == "library-missing" && !one.empty()) {
    p.missingLibraries.insert(Lower(one));
  } else if (key == "export-missing" && !one.empty()) {
    p.missingExports.insert(one);
  } else if (key == "shell-window" && w.items.size() == 5) {
    Words corners{{w.items.begin() + 1, w.items.end()}, ""};
    if (!corners.Numbers(4, &n)) return "bad shell-window rectangle";
    RECT r{static_cast<LONG>(n[0]), static_cast<LONG>(n[1]), static_cast<LONG>(n[2]), static_cast<LONG>(n[3])};
    p.shellWindows.push_back({w.items[0], r});
  } else if (key == "other-instance" && w.items.empty()) {
    p.otherInstance = true;
  } else if (key == "window-create" && (one == "ok" || one == "fail")) {
    p.windowCreateFails = one == "fail";
  } else if (key == "oem" && !w.rest.empty()) {
    std::u16string oem = Widen(w.rest);
    if (NamesFixedAddressFamily(oem)) return "an OEM text with H38 at units 12-14 needs fixed frame memory the device does not map";
    p.oem = oem;
  } else if (key == "oem-fail" && w.items.empty()) {
    p.oem.reset();
  } else if (key == "platform" && !w.rest.empty()) {
    p.platform = Widen(w.rest);
  } else if (key == "platform-fail" && w.items.empty()) {
    p.platform.reset();
  } else if (key == "root" && !w.rest.empty()) {
    p.root = w.rest;
  } else if (key == "module" && !w.rest.empty()) {
    p.modulePath = Widen(w.rest);
  } else if (key == "module-host" && !w.rest.empty()) {
    p.moduleHost = w.rest;
  } else if (key == "journal" && !w.rest.empty()) {
    p.journalPath = w.rest;
  } else if (key == "clock" && (one == "real" || one == "virtual")) {
    p.virtualClock = one == "virtual";
  } else if (key == "clock-step-us" && w.Numbers(1, &n) && n[0] >= 0) {
    p.clockStepMicros = n[0];
  } else if (key == "tick-start" && w.Numbers(1, &n) && n[0] >= 0 && n[0] <= 0xFFFFFFFFll) {
    p.tickStart = static_cast<uint32_t>(n[0]);
  } else if (key == "perf-frequency" && w.Numbers(1, &n) && n[0] >= 0) {
    p.perfFrequency = n[0];
  } else if (key == "local-time" && w.Numbers(7, &n)) {
    p.localTime = SYSTEMTIME{static_cast<WORD>(n[0]), static_cast<WORD>(n[1]), 0, static_cast<WORD>(n[2]),
                             static_cast<WORD>(n[3]), static_cast<WORD>(n[4]), static_cast<WORD>(n[5]),
                             static_cast<WORD>(n[6])};
  } else if (key == "vibrate-caps" && w.Numbers(2, &n)) {
    p.vibrateAmplitude = n[0], p.vibrateFrequency = n[1];
  } else if (key == "vibrate-result" && (one == "ok" || one == "notimpl")) {
    p.vibrateNotImplemented = one == "notimpl";
  } else if (key == "wave-devices" && w.Numbers(1, &n) && n[0] >= 0 && n[0] < 16) {
    p.waveDevices = n[0];
  } else if (key == "wave-open" && (one == "ok" || one == "fail")) {
    p.waveOpenFails = one == "fail";
  } else if (key == "audio" && ParseSwitch(one, "play", "manual", &p.audioPlays)) {
  } else if (key == "dialog" && !w.rest.empty()) {
    p.dialogAnswers.push_back(Widen(w.rest));
  } else if (key == "dialog-cancel" && w.items.empty()) {
    p.dialogAnswers.push_back(std::nullopt);
  } else if (key == "adapters") {
    p.adapters.clear();
    for (const std::string& mac : w.items) {
      std::vector<uint8_t> bytes;
      if (!ParseHexBytes(mac, &bytes) || bytes.size() > 8) return "bad adapter address " + mac;
      p.adapters.push_back(bytes);
    }
  } else if (key == "adapters-error" && w.Numbers(1, &n) && n[0] > 0) {
    p.adaptersError = n[0];
  } else if (key == "device-id" && ParseHexBytes(w.rest, &p.deviceId)) {
  } else if (key == "device-id-sizes" && !w.items.empty()) {
    p.deviceIdSizes.clear();
    for (const std::string& word : w.items) {
      long long size;
      if (!ParseNumber(word, &size) || size < 0) return "bad device-id size " + word;
      p.deviceIdSizes.insert(size);
    }
  } else if (key == "read-fail" && ParseSwitch(one, "on", "off", &p.readFails)) {
  } else if (key == "write-limit" && w.Numbers(1, &n) && n[0] >= 0) {
    p.writeLimit = n[0];
  } else if (key == "display" && (one == "headless" || one == "window")) {
    p.window = one == "window";
  } else if (key == "scale" && w.Numbers(1, &n) && n[0] >= 1 && n[0] <= 8) {
    p.scale = n[0];
  } else if ((key == "at" || key == "flip") && w.items.size() >= 2) {
    long long when;
    if (!ParseNumber(w.items[0], &when) || when < 0) return "bad time in: " + line;
    p.script.push_back({key == "flip", static_cast<uint64_t>(when), w.rest.substr(w.rest.find_first_not_of(" \t", w.items[0].size())), false});
  } else if (key == "exit-dump" && !w.rest.empty()) {
    p.exitDump = w.rest;
  } else {
    return "cannot use profile line: " + rawLine;
  }
  return "";
}

}  // namespace device
