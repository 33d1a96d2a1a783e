// Sleeps the calling thread for a number of milliseconds.
#pragma once

#include <cstdint>
#include <ctime>

// The whole seconds and the nanoseconds of the rest.
struct timespec SleepDuration(uint32_t milliseconds);
void SleepMs(uint32_t milliseconds);
