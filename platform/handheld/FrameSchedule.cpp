// The clock and the end of every frame. The clock is the performance
// counter when there is one, else the tick count; the schedule is kept in
// double milliseconds so that it advances however long the program runs.
#include <cmath>

#include "platform/handheld/HandheldApp.h"
#include "platform/handheld/HandheldDisplay.h"
#include "platform/handheld/PointerState.h"

namespace {

constexpr double kShortestPeriod = 2.0;
constexpr DWORD kInactiveSleep = 100;

}  // namespace

void HandheldApp::StartClock() {
  counterFlag = 0;
  LARGE_INTEGER frequency{};
  if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0) {
    counterFrequency = static_cast<double>(frequency.QuadPart);
    counterFlag = 1;
  }
  if (counterFlag) {
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    clockStart = count.QuadPart;
  } else {
    lastTick_ = GetTickCount();
    tickMilliseconds_ = 0;
    clockStart = lastTick_;
  }
}

double HandheldApp::PreciseMilliseconds() {
  if (counterFlag) {
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart - clockStart) * 1000.0 / counterFrequency;
  }
  const uint32_t tick = GetTickCount();
  tickMilliseconds_ += static_cast<uint32_t>(tick - lastTick_);
  lastTick_ = tick;
  return static_cast<double>(tickMilliseconds_);
}

float HandheldApp::Milliseconds() { return static_cast<float>(PreciseMilliseconds()); }

void HandheldApp::SetFrameRate(int16_t framesPerSecond) {
  framePeriod = framesPerSecond <= 0 ? kShortestPeriod : 1000.0 / framesPerSecond;
}

float HandheldApp::PresentBackBuffer() {
  if (gWindowFlags.inactive) {
    PumpMessages();
    Sleep(kInactiveSleep);
    return static_cast<float>(kInactiveSleep);
  }
  gPointer.dx = 0;
  gPointer.dy = 0;
  gDisplay.Flip();
  if (backgroundRefill == nullptr || !backgroundRefill()) gDisplay.Clear();

  double now = PreciseMilliseconds();
  const double start = now;
  PumpMessages();
  // A busy wait: nothing sleeps while the window is active.
  while (now <= nextFrameTime) {
    PumpMessages();
    now = PreciseMilliseconds();
  }
  // Missed frames are skipped, not caught up.
  nextFrameTime += framePeriod;
  if (nextFrameTime < now) nextFrameTime += framePeriod * std::ceil((now - nextFrameTime) / framePeriod);
  while (nextFrameTime < now) nextFrameTime += framePeriod;
  const double waited = now - start;
  return waited > 0 ? static_cast<float>(waited) : 1.0f;
}
