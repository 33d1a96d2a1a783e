// The handheld program's one application object: the full-screen main
// window with the shell's task bar and input panel put aside, the clock and
// the frame schedule, the message pump and its window procedure, the end of
// every frame and the vibration motor. Everything runs on the main thread.
// The one instance is made with new: a close request deletes it from inside
// the pump before the process ends.
#pragma once

#include <cstdint>

#include "compat/wince/Windows.h"

// Starts a frame's back buffer from the background image; false when there
// is none (the frame then starts black).
using BackgroundRefill = bool (*)();
// Releases what must not outlive a quit from the window (media extracts,
// network session, sound) before the process ends there.
using QuitRelease = void (*)();

class HandheldApp {
 public:
  HandheldApp();
  ~HandheldApp();
  HandheldApp(const HandheldApp&) = delete;
  HandheldApp& operator=(const HandheldApp&) = delete;

  // Binds the GX and shell entry points, once. Answers 1.
  int LoadDeviceLibraries();
  // 1 when the window is up; 0 when another instance runs (it is brought
  // forward) or the window cannot be made. The window is always taller than
  // wide; landscape turns the logical screen.
  int CreateMainWindow(HINSTANCE instance, int32_t width, int32_t height, uint8_t landscape);
  // Hides (1) or restores (0) the task bar and the input panel. Answers 1.
  int SetFullScreen(uint8_t on);
  // Empties the window's queue; answers 0.
  uint8_t PumpMessages();
  static LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Milliseconds since the clock started; the precise form feeds the frame
  // schedule and the timers, which narrow only their answers.
  float Milliseconds();
  double PreciseMilliseconds();
  // Frames per second as a 16-bit number; 0 or less gives a 2 ms period.
  void SetFrameRate(int16_t framesPerSecond);
  // Shows the back buffer, starts the next one and waits for the next frame
  // time; answers the milliseconds spent waiting (at least 1).
  float PresentBackBuffer();
  // One vibration pulse; the duration is clamped to 0..65535 ms and the
  // strength to 0..1.
  void VibrateDevice(int32_t milliseconds, float strength);

  // The 2D renderer installs the copy of its background image here.
  void SetBackgroundRefill(BackgroundRefill refill) { backgroundRefill = refill; }
  // The start-up installs what a quit from the window releases.
  void SetQuitRelease(QuitRelease release) { quitRelease = release; }

  int32_t screenWidth = 0;
  int32_t screenHeight = 0;
  RECT inputPanelRect{};
  RECT inputButtonRect{};
  RECT taskBarRect{};
  HWND inputButton = nullptr;
  HWND taskBar = nullptr;
  HWND inputPanel = nullptr;
  uint8_t fullScreen = 0;
  BackgroundRefill backgroundRefill = nullptr;
  QuitRelease quitRelease = nullptr;
  uint8_t exitAllowed = 1;
  HWND mainWindow = nullptr;
  // The schedule in double milliseconds: a float32 sum stops advancing once
  // the period falls under half its step (within days at 60 frames a second).
  double nextFrameTime = 0;
  double framePeriod = 0;
  int64_t clockStart = 0;
  double counterFrequency = 0;
  uint32_t counterFlag = 0;

 private:
  void StartClock();
  [[noreturn]] void QuitFromPump();

  // The tick count wraps every 49.7 days: the clock adds up the unsigned
  // steps between reads instead.
  uint32_t lastTick_ = 0;
  int64_t tickMilliseconds_ = 0;
};

// The window's state beside the object.
struct WindowFlags {
  uint8_t inactive = 0;      // not the active window, or a menu loop runs
  uint8_t closing = 0;       // WM_CLOSE arrived: input is no longer refreshed
  uint8_t displayReady = 0;  // window creation finished; WM_PAINT may flip
};
extern WindowFlags gWindowFlags;
