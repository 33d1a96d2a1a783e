// The handheld program's one application object: the full-screen main
// window with the shell's task bar and input panel put aside, the message
// pump and its window procedure, and the end of every frame on the frame
// schedule. Everything runs on the main thread. The one instance is made
// with new: a close request deletes it from inside the pump before the
// process ends.
#pragma once

#include <cstdint>

#include "compat/wince/Windows.h"
#include "platform/handheld/FrameSchedule.h"

// Starts a frame's back buffer from the background image; false when there
// is none (the frame then starts black).
using BackgroundRefill = bool (*)();
// Releases what must not outlive a quit from the window (media extracts,
// network session, sound) before the process ends there.
using QuitRelease = void (*)();

// A shell window the program puts aside while it is full screen, and where
// it stood.
struct ShellWindowPlace {
  HWND window = nullptr;
  RECT rect{};
};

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
  // Shows the back buffer, starts the next one and waits for the next frame
  // time; answers the milliseconds spent waiting (at least 1).
  float PresentBackBuffer();

  // The clock and the frame schedule the present call waits on.
  FrameSchedule& Schedule() { return schedule_; }
  // Null until the window is made.
  HWND MainWindow() const { return mainWindow_; }
  // Whether the Back key and the close corner may end the program [yes].
  bool ExitAllowed() const { return exitAllowed_; }
  void AllowExit(bool allowed) { exitAllowed_ = allowed; }

  // The 2D renderer installs the copy of its background image here.
  void SetBackgroundRefill(BackgroundRefill refill) { backgroundRefill_ = refill; }
  BackgroundRefill InstalledRefill() const { return backgroundRefill_; }
  // The start-up installs what a quit from the window releases.
  void SetQuitRelease(QuitRelease release) { quitRelease_ = release; }

 private:
  [[noreturn]] void QuitFromPump();

  int32_t screenWidth_ = 0;
  int32_t screenHeight_ = 0;
  ShellWindowPlace inputButton_;
  ShellWindowPlace taskBar_;
  ShellWindowPlace inputPanel_;
  bool fullScreen_ = false;
  HWND mainWindow_ = nullptr;
  bool exitAllowed_ = true;
  BackgroundRefill backgroundRefill_ = nullptr;
  QuitRelease quitRelease_ = nullptr;
  FrameSchedule schedule_;
};

// The window's state beside the object.
struct WindowFlags {
  uint8_t inactive = 0;      // not the active window, or a menu loop runs
  uint8_t closing = 0;       // WM_CLOSE arrived: input is no longer refreshed
  uint8_t displayReady = 0;  // window creation finished; WM_PAINT may flip
};
extern WindowFlags gWindowFlags;
