// The message pump, the window procedure and the end of every frame. Keys
// are polled rather than taken from messages, so every message first
// refreshes the key array and the pen, and the procedure answers the stylus,
// activation and close.
#include <cstdlib>

#include "platform/handheld/HandheldApp.h"
#include "platform/handheld/HandheldDisplay.h"
#include "platform/handheld/KeyCapture.h"
#include "platform/handheld/PointerState.h"
#include "runtime/core/ErrorLog.h"

namespace {

// Empty polls an inactive window spins through before the pump gives up.
constexpr int kMostEmptyPolls = 100;
constexpr DWORD kInactiveSleep = 100;

void TakePenPosition(LPARAM lParam) {
  gPointer.rawX = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
  gPointer.rawY = static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)));
}

}  // namespace

uint8_t HandheldApp::PumpMessages() {
  int emptyPolls = 0;
  MSG message;
  for (;;) {
    if (!PeekMessageW(&message, mainWindow_, 0, 0, PM_REMOVE)) {
      if (++emptyPolls > kMostEmptyPolls) {
        WriteErrorLog(">100WinMSG");
        return 0;
      }
      if (gWindowFlags.inactive) continue;
      return 0;
    }
    if (!gWindowFlags.closing) {
      PollKeys(gKeyCapture);
      UpdatePointerState(0);
    }
    if (message.message == WM_QUIT) QuitFromPump();
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// The window was closed: the program ends here, without the orderly end,
// but it gives the device back its shell and keys, leaves no extracts and
// stops the mixing and network threads before the exit frees what they read.
void HandheldApp::QuitFromPump() {
  WriteErrorLog("PostQuitting in WimMSG");
  WriteErrorLogNumber(0);
  WriteErrorLogNumber(1);
  PostQuitMessage(0);
  const QuitRelease release = quitRelease_;
  delete this;
  if (release != nullptr) release();
  exit(0);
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
  if (backgroundRefill_ == nullptr || !backgroundRefill_()) gDisplay.Clear();

  double now = schedule_.PreciseMilliseconds();
  const double start = now;
  PumpMessages();
  // A busy wait: nothing sleeps while the window is active.
  while (!schedule_.FrameDue(now)) {
    PumpMessages();
    now = schedule_.PreciseMilliseconds();
  }
  schedule_.NextFrame(now);
  const double waited = now - start;
  return waited > 0 ? static_cast<float>(waited) : 1.0f;
}

LRESULT HandheldApp::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowFlags& flags = gWindowFlags;
  switch (message) {
    case WM_ACTIVATE:
      flags.inactive = LOWORD(wParam) == WA_INACTIVE ? 1 : 0;
      break;
    case WM_PAINT:
      if (flags.displayReady && flags.inactive) gDisplay.Flip();
      break;
    case WM_CLOSE:
      flags.closing = 1;
      PostQuitMessage(0);
      return 0;
    case WM_ERASEBKGND:
    case WM_HOTKEY:  // the captured keys are polled
      return 0;
    case WM_ENTERMENULOOP:
      flags.inactive = 1;
      break;
    case WM_EXITMENULOOP:
      flags.inactive = 0;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      if (flags.inactive) break;
      TakePenPosition(lParam);
      if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
        gPointer.left = message == WM_LBUTTONDOWN ? 1 : 0;
      else
        gPointer.right = message == WM_RBUTTONDOWN ? 1 : 0;
      UpdatePointerState(0);
      break;
    case WM_MOUSEMOVE:
      if (flags.inactive || (!gPointer.left && !gPointer.right)) break;
      TakePenPosition(lParam);
      UpdatePointerState(1);
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
