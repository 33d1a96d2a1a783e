// The application object's life: binding the device libraries, the main
// window, full screen and the shell windows it puts aside.
#include "platform/handheld/HandheldApp.h"

#include <algorithm>

#include "platform/handheld/DeviceLibraries.h"
#include "platform/handheld/HandheldDisplay.h"
#include "platform/handheld/KeyCapture.h"
#include "platform/handheld/PointerState.h"
#include "runtime/core/ErrorLog.h"

// Each HandheldApp constructor resets these to zeros, and CreateMainWindow later sets displayReady
// and clears inactive.
WindowFlags gWindowFlags;

namespace {

constexpr const char16_t* kWindowClass = u"Corvane";
constexpr const char16_t* kWindowTitle = u"Corvane Game";
constexpr DWORD kFrameStyle = WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX;
constexpr DWORD kHideShell = SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON;
constexpr DWORD kShowShell = SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON | SHFS_SHOWSTARTICON;
constexpr int16_t kStartFrameRate = 60;

// A window handle tagged in bit 0, which brings the window forward without
// activating its other windows.
HWND Tagged(HWND window) { return reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(window) | 1); }

// The rect is read only when the class is found. Otherwise the place keeps a null window and a
// zero rect, and callers skip it by that null window.
ShellWindowPlace FindShellWindow(const char16_t* className) {
  ShellWindowPlace shell;
  shell.window = FindWindowW(className, nullptr);
  if (shell.window != nullptr) GetWindowRect(shell.window, &shell.rect);
  return shell;
}

// Hides the window and parks it at y = screenHeight with its own size, just below the visible
// screen. The stored rect stays as it was, for MoveBack.
void MoveBelowScreen(const ShellWindowPlace& shell, int32_t screenHeight) {
  if (shell.window == nullptr) return;
  const RECT& r = shell.rect;
  ShowWindow(shell.window, SW_HIDE);
  MoveWindow(shell.window, 0, screenHeight, r.right - r.left, r.bottom - r.top, FALSE);
}

// Puts the window back at its stored rect and repaints. There is no null check here, so callers
// test the window first.
void MoveBack(const ShellWindowPlace& shell) {
  const RECT& r = shell.rect;
  MoveWindow(shell.window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void BringToTop(HWND window) {
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
  BringWindowToTop(window);
}

}  // namespace

// The shell windows are found and their rects stored here, before CreateMainWindow goes full
// screen, so the stored places are where the shell had them.
HandheldApp::HandheldApp() {
  gWindowFlags = WindowFlags{};
  LoadDeviceLibraries();
  inputButton_ = FindShellWindow(u"MS_SIPBUTTON");
  taskBar_ = FindShellWindow(u"HHTaskBar");
  inputPanel_ = FindShellWindow(u"SipWndClass");
  screenWidth_ = GetSystemMetrics(SM_CXSCREEN);
  screenHeight_ = GetSystemMetrics(SM_CYSCREEN);
}

// The order matters. Key capture ends and the shell comes back while the device libraries are
// still bound, because SetFullScreen calls the shell's entry from them; only then are the
// libraries released.
HandheldApp::~HandheldApp() {
  gKeyCapture.Stop();
  SetFullScreen(0);
  if (mainWindow_ != nullptr) DestroyWindow(mainWindow_);
  mainWindow_ = nullptr;
  ReleaseDeviceLibraries();
}

int HandheldApp::LoadDeviceLibraries() {
  BindDeviceLibraries();
  return 1;
}

int HandheldApp::CreateMainWindow(HINSTANCE instance, int32_t width, int32_t height, uint8_t landscape) {
  LoadDeviceLibraries();

  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = &HandheldApp::WindowProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = kWindowClass;
  RegisterClassW(&windowClass);

  // The frame is portrait whatever the request: 320 by 240 and 240 by 320 both give a client 240
  // wide and 320 tall, before the caption and borders are added.
  RECT frame{0, 0, std::min(width, height), std::max(width, height)};
  AdjustWindowRectEx(&frame, kFrameStyle, FALSE, 0);

  // A window with the same title means another instance is running. It is brought forward, and
  // this call answers 0 with no window of its own.
  HWND other = FindWindowW(nullptr, kWindowTitle);
  if (other != nullptr) {
    SetForegroundWindow(Tagged(other));
    return 0;
  }
  mainWindow_ = CreateWindowExW(0, kWindowClass, kWindowTitle, WS_VISIBLE, 0, 0, frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  if (mainWindow_ == nullptr) return 0;

  // The display must be open before SetFullScreen, which reads gDisplay.window rather than
  // mainWindow_.
  gDisplay.Open(mainWindow_, static_cast<int16_t>(width), static_cast<int16_t>(height), landscape);
  SetFullScreen(1);
  SetForegroundWindow(Tagged(mainWindow_));
  ShowWindow(mainWindow_, SW_SHOW);
  UpdateWindow(mainWindow_);

  schedule_.StartClock();
  gKeyCapture.Start(mainWindow_);
  ClearPointerState();

  schedule_.SetFrameRate(kStartFrameRate);
  // Marked ready before the first pump, so a WM_PAINT handled there may flip.
  gWindowFlags.displayReady = 1;
  gWindowFlags.inactive = 0;
  PumpMessages();
  schedule_.SetFrameRate(kStartFrameRate);

  schedule_.StartFrames();
  WriteErrorLog("next flip @");
  WriteErrorLogNumber(static_cast<Number>(schedule_.NextFrameTime()));
  return 1;
}

int HandheldApp::SetFullScreen(uint8_t on) {
  HWND window = gDisplay.window;
  const SHFullScreenProc shFullScreen = gDeviceLibraries.fullScreen;
  if (on) {
    // A repeated request in the same direction does nothing and still answers 1.
    if (fullScreen_) return 1;
    fullScreen_ = true;
    SetCapture(window);
    if (shFullScreen != nullptr) shFullScreen(window, kHideShell);
    MoveBelowScreen(taskBar_, screenHeight_);
    MoveBelowScreen(inputPanel_, screenHeight_);
    MoveBelowScreen(inputButton_, screenHeight_);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, screenWidth_, screenHeight_, SWP_SHOWWINDOW);
    BringWindowToTop(window);
    return 1;
  }
  if (!fullScreen_) return 1;
  fullScreen_ = false;
  ReleaseCapture();
  if (shFullScreen != nullptr) shFullScreen(window, kShowShell);
  if (taskBar_.window != nullptr) {
    MoveBack(taskBar_);
    ShowWindow(taskBar_.window, SW_SHOW);
    BringToTop(taskBar_.window);
  }
  // The input panel goes back in place, closed.
  if (inputPanel_.window != nullptr) {
    MoveBack(inputPanel_);
    // BringToTop shows the window through SWP_SHOWWINDOW, so the hide must come after it.
    BringToTop(inputPanel_.window);
    ShowWindow(inputPanel_.window, SW_HIDE);
  }
  if (inputButton_.window != nullptr) {
    MoveBack(inputButton_);
    ShowWindow(inputButton_.window, SW_SHOW);
  }
  return 1;
}
