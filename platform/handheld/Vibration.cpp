#include "platform/handheld/Vibration.h"

#include <algorithm>

#include "platform/handheld/DeviceLibraries.h"
#include "runtime/core/NumberConvert.h"

namespace {

// A note's duration is 16 bits; a negative one would make the fallback's
// wait endless.
constexpr int32_t kLongestPulse = 0xFFFF;

// The note holds 8 bits: the level is capped, not the device's count of
// levels, so that half of 300 levels is 150.
uint8_t Level(float strength, int capability) {
  if (capability <= 1) return 1;
  return static_cast<uint8_t>(std::min(ToInt(strength * static_cast<float>(capability)), 255));
}

}  // namespace

void VibrateDevice(int32_t milliseconds, float strength) {
  const DeviceLibraries& shell = gDeviceLibraries;
  if (shell.vibrateCaps == nullptr || shell.vibrate == nullptr) return;
  const int amplitude = shell.vibrateCaps(VDC_AMPLITUDE);
  if (amplitude <= 0) return;
  const int frequency = shell.vibrateCaps(VDC_FREQUENCY);

  const int32_t duration = milliseconds < 0 ? 0 : milliseconds > kLongestPulse ? kLongestPulse : milliseconds;
  // NaN and out-of-range strengths would wrap the note's 8-bit levels.
  const float level = !(strength > 0.0f) ? 0.0f : strength > 1.0f ? 1.0f : strength;
  VIBRATENOTE note{};
  note.wDuration = static_cast<WORD>(duration);
  note.bAmplitude = Level(level, amplitude);
  note.bFrequency = Level(level, frequency);
  if (shell.vibrate(1, &note, FALSE, static_cast<DWORD>(duration)) != E_NOTIMPL) return;
  if (shell.vibrate(0, nullptr, TRUE, INFINITE) < 0) return;
  Sleep(static_cast<DWORD>(duration / 2 + 1));
  if (shell.vibrateStop != nullptr) shell.vibrateStop();
}
