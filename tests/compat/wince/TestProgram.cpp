// A small handheld program: opens a full-screen window, draws a known
// pattern into frame memory through GX.dll, then pumps messages. A pen tap
// writes its client coordinates to \Temp\pen.txt and ends the program;
// WM_CLOSE ends it too.
#include <cstdio>
#include <cstring>

#include "compat/wince/Windows.h"
#include "tests/compat/wince/TestPattern.h"

namespace {

LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    PostQuitMessage(0);
    return 0;
  }
  if (message == WM_LBUTTONDOWN) {
    char text[32];
    int length = std::snprintf(text, sizeof text, "%d %d", static_cast<int16_t>(LOWORD(lParam)),
                               static_cast<int16_t>(HIWORD(lParam)));
    HANDLE file = CreateFileW(u"\\Temp\\pen.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    WriteFile(file, text, length, &put, nullptr);
    CloseHandle(file);
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int HandheldEntry(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = u"Corvane";
  RegisterClassW(&windowClass);
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  HWND window = CreateWindowExW(0, u"Corvane", u"Corvane Game", WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                                instance, nullptr);

  HMODULE gx = LoadLibraryW(u"GX.dll");
  auto open = reinterpret_cast<GXOpenDisplayProc>(GetProcAddressW(gx, u"?GXOpenDisplay@@YAHPAUHWND__@@K@Z"));
  auto properties = reinterpret_cast<GXGetDisplayPropertiesProc>(
      GetProcAddressW(gx, u"?GXGetDisplayProperties@@YA?AUGXDisplayProperties@@XZ"));
  auto begin = reinterpret_cast<GXBeginDrawProc>(GetProcAddressW(gx, u"?GXBeginDraw@@YAPAXXZ"));
  auto end = reinterpret_cast<GXEndDrawProc>(GetProcAddressW(gx, u"?GXEndDraw@@YAHXZ"));
  if (!window || !open || !open(window, GX_FULLSCREEN)) return 1;
  GXDisplayProperties p = properties();
  // "tall" on the command line draws one row more than the frame holds.
  const DWORD rows = p.cyHeight + (commandLine[0] == u't' ? 1 : 0);
  auto* frame = static_cast<uint8_t*>(begin());
  for (DWORD y = 0; y < rows; ++y)
    for (DWORD x = 0; x < p.cxWidth; ++x) {
      uint16_t pixel = TestPatternPixel(x, y);
      std::memcpy(frame + x * p.cbxPitch + y * p.cbyPitch, &pixel, sizeof pixel);
    }
  end();

  for (;;) {
    MSG message;
    while (PeekMessageW(&message, window, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) exit(0);
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
}
