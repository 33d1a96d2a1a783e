/*
 * Elapsed-millisecond clock: StartClock picks the performance counter when it reports a positive
 * frequency, else the tick count, and sets its zero point. PreciseMilliseconds reads whichever
 * source was picked, so StartClock must run first.
 */
#include "platform/handheld/FrameSchedule.h"

#include "compat/wince/Windows.h"

void FrameSchedule::StartClock() {
  usesCounter_ = false;
  LARGE_INTEGER frequency{};
  if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0) {
    counterFrequency_ = static_cast<double>(frequency.QuadPart);
    usesCounter_ = true;
  }
  if (usesCounter_) {
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    clockStart_ = count.QuadPart;
  } else {
    lastTick_ = GetTickCount();
    tickMilliseconds_ = 0;
  }
}

double FrameSchedule::PreciseMilliseconds() {
  if (usesCounter_) {
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart - clockStart_) * 1000.0 / counterFrequency_;
  }
  const uint32_t tick = GetTickCount();
  // Unsigned subtraction keeps each step right across a wrap: reading 0x10 after 0xFFFFFFF0 adds
  // 32.
  tickMilliseconds_ += static_cast<uint32_t>(tick - lastTick_);
  lastTick_ = tick;
  return static_cast<double>(tickMilliseconds_);
}
