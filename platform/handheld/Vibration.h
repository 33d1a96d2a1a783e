// One pulse of the vibration motor, through the shell library. A device
// without notes of its own plays its built-in pattern for about half the
// duration instead.
#pragma once

#include <cstdint>

// The duration is clamped to 0..65535 ms and the strength to 0..1; nothing
// happens while the shell library is not bound or offers no vibration.
void VibrateDevice(int32_t milliseconds, float strength);
