// The device's one clock: real time, or a virtual time that moves only when
// read (by the profile's step), slept on, or advanced by a test. Every read
// also runs the input script's actions that have come due.
#pragma once

#include <cstdint>

namespace device {

// Microseconds since the clock started; a read of the virtual clock moves it.
uint64_t ReadClockMicros();
void AdvanceClockMicros(uint64_t micros);
uint64_t PeekClockMicros();  // no step, no script
void RestartClock();

}  // namespace device
