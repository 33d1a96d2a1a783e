// The application object's life: binding the device libraries, the main
// window, full screen and the shell windows it puts aside.
#include "platform/handheld/HandheldApp.h"

#include <algorithm>

#include "platform/handheld/DeviceLibraries.h"
#include "platform/handheld/HandheldDisplay.h"
#include "platform/handheld/KeyCapture.h"
#include "platform/handheld/PointerState.h"
#include "runtime/core/ErrorLog.h"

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

HWND FindShellWindow(const char16_t* className, RECT* rect) {
  HWND window = FindWindowW(className, nullptr);
  if (window != nullptr) GetWindowRect(window, rect);
  return window;
}

void MoveBelowScreen(HWND window, const RECT& rect, int32_t screenHeight) {
  if (window == nullptr) return;
  ShowWindow(window, SW_HIDE);
  MoveWindow(window, 0, screenHeight, rect.right - rect.left, rect.bottom - rect.top, FALSE);
}

void MoveBack(HWND window, const RECT& rect) {
  MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void BringToTop(HWND window) {
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
  BringWindowToTop(window);
}

}  // namespace

HandheldApp::HandheldApp() {
  gWindowFlags = WindowFlags{};
  LoadDeviceLibraries();
  inputButton = FindShellWindow(u"MS_SIPBUTTON", &inputButtonRect);
  taskBar = FindShellWindow(u"HHTaskBar", &taskBarRect);
  inputPanel = FindShellWindow(u"SipWndClass", &inputPanelRect);
  screenWidth = GetSystemMetrics(SM_CXSCREEN);
  screenHeight = GetSystemMetrics(SM_CYSCREEN);
}

HandheldApp::~HandheldApp() {
  gKeyCapture.Stop();
  SetFullScreen(0);
  if (mainWindow != nullptr) DestroyWindow(mainWindow);
  mainWindow = nullptr;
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

  RECT frame{0, 0, std::min(width, height), std::max(width, height)};
  AdjustWindowRectEx(&frame, kFrameStyle, FALSE, 0);

  HWND other = FindWindowW(nullptr, kWindowTitle);
  if (other != nullptr) {
    SetForegroundWindow(Tagged(other));
    return 0;
  }
  mainWindow = CreateWindowExW(0, kWindowClass, kWindowTitle, WS_VISIBLE, 0, 0, frame.right - frame.left,
                               frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  if (mainWindow == nullptr) return 0;

  gDisplay.Open(mainWindow, static_cast<int16_t>(width), static_cast<int16_t>(height), landscape);
  SetFullScreen(1);
  SetForegroundWindow(Tagged(mainWindow));
  ShowWindow(mainWindow, SW_SHOW);
  UpdateWindow(mainWindow);

  StartClock();
  gKeyCapture.Start(mainWindow);
  ClearPointerState();

  SetFrameRate(kStartFrameRate);
  gWindowFlags.displayReady = 1;
  gWindowFlags.inactive = 0;
  PumpMessages();
  SetFrameRate(kStartFrameRate);

  nextFrameTime = PreciseMilliseconds();
  WriteErrorLog("next flip @");
  WriteErrorLogNumber(static_cast<Number>(nextFrameTime));
  return 1;
}

int HandheldApp::SetFullScreen(uint8_t on) {
  HWND window = gDisplay.window;
  const SHFullScreenProc shFullScreen = gDeviceLibraries.fullScreen;
  if (on) {
    if (fullScreen) return 1;
    fullScreen = 1;
    SetCapture(window);
    if (shFullScreen != nullptr) shFullScreen(window, kHideShell);
    MoveBelowScreen(taskBar, taskBarRect, screenHeight);
    MoveBelowScreen(inputPanel, inputPanelRect, screenHeight);
    MoveBelowScreen(inputButton, inputButtonRect, screenHeight);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, screenWidth, screenHeight, SWP_SHOWWINDOW);
    BringWindowToTop(window);
    return 1;
  }
  if (!fullScreen) return 1;
  fullScreen = 0;
  ReleaseCapture();
  if (shFullScreen != nullptr) shFullScreen(window, kShowShell);
  if (taskBar != nullptr) {
    MoveBack(taskBar, taskBarRect);
    ShowWindow(taskBar, SW_SHOW);
    BringToTop(taskBar);
  }
  // The input panel goes back in place, closed.
  if (inputPanel != nullptr) {
    MoveBack(inputPanel, inputPanelRect);
    BringToTop(inputPanel);
    ShowWindow(inputPanel, SW_HIDE);
  }
  if (inputButton != nullptr) {
    MoveBack(inputButton, inputButtonRect);
    ShowWindow(inputButton, SW_SHOW);
  }
  return 1;
}
