#include "compat/wince/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

#include "compat/wince/Journal.h"
#include "compat/wince/Profile.h"
#include "compat/wince/Script.h"
#include "compat/wince/WinKernel.h"

namespace device {

namespace {

using Steady = std::chrono::steady_clock;

struct ClockState {
  std::atomic<uint64_t> virtualMicros{0};
  std::atomic<int64_t> realStartNanos{Steady::now().time_since_epoch().count()};
};

ClockState& State() {
  static ClockState& state = *new ClockState;
  return state;
}

// The start is read before now, in statements of their own: on the first read
// of a process, making the state takes the start, which must not come after
// the now it is subtracted from.
uint64_t RealMicros() {
  const int64_t start = State().realStartNanos.load();
  const int64_t now = Steady::now().time_since_epoch().count();
  return now > start ? static_cast<uint64_t>(now - start) / 1000 : 0;
}

}  // namespace

uint64_t PeekClockMicros() {
  return TheProfile().virtualClock ? State().virtualMicros.load() : RealMicros();
}

uint64_t ReadClockMicros() {
  uint64_t now = TheProfile().virtualClock ? State().virtualMicros.fetch_add(TheProfile().clockStepMicros)
                                           : RealMicros();
  RunTimedActions(now / 1000);
  return now;
}

void AdvanceClockMicros(uint64_t micros) {
  State().virtualMicros.fetch_add(micros);
  RunTimedActions(PeekClockMicros() / 1000);
}

void RestartClock() {
  State().virtualMicros = 0;
  State().realStartNanos = Steady::now().time_since_epoch().count();
}

}  // namespace device

using namespace device;

DWORD GetTickCount() {
  uint64_t ms = ReadClockMicros() / 1000;
  return static_cast<DWORD>(TheProfile().tickStart.value_or(0) + ms);  // wraps like the device's
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  uint64_t hz = TheProfile().perfFrequency;
  if (frequency) frequency->QuadPart = static_cast<int64_t>(hz);
  return hz > 0;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  uint64_t hz = TheProfile().perfFrequency;
  if (!hz || !count) return FALSE;
  unsigned __int128 ticks = static_cast<unsigned __int128>(ReadClockMicros()) * hz / 1000000;
  count->QuadPart = static_cast<int64_t>(ticks);
  return TRUE;
}

void Sleep(DWORD milliseconds) {
  JournalCall("Sleep", Dec(milliseconds), "");
  if (milliseconds == INFINITE) {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
  }
  if (TheProfile().virtualClock) {
    // The sleeper only waits for time to pass, and on the virtual clock that
    // is the clock moving on: no real time goes by, but the other threads
    // get their turn.
    AdvanceClockMicros(uint64_t{milliseconds} * 1000);
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    RunTimedActions(PeekClockMicros() / 1000);
  }
}

void GetLocalTime(SYSTEMTIME* time) {
  if (!time) return;
  if (const auto& fixed = TheProfile().localTime) {
    *time = *fixed;
    std::tm day{};
    day.tm_year = fixed->wYear - 1900, day.tm_mon = fixed->wMonth - 1, day.tm_mday = fixed->wDay, day.tm_hour = 12;
    std::time_t when = timegm(&day);
    std::tm* back = gmtime(&when);
    time->wDayOfWeek = back ? back->tm_wday : 0;
    return;
  }
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  *time = SYSTEMTIME{static_cast<WORD>(local.tm_year + 1900), static_cast<WORD>(local.tm_mon + 1),
                     static_cast<WORD>(local.tm_wday), static_cast<WORD>(local.tm_mday),
                     static_cast<WORD>(local.tm_hour), static_cast<WORD>(local.tm_min),
                     static_cast<WORD>(local.tm_sec), static_cast<WORD>(ms)};
}
