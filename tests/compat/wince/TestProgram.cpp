// A small handheld program: opens a full-screen window, draws a known
// pattern into frame memory through GX.dll (or, started as a game, through
// the raw frame buffer), then pumps messages. A pen tap writes its client
// coordinates to \Temp\pen.txt and ends the program; WM_CLOSE ends it too.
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

// Draws the pattern at pixel (0, 0) of a frame of the given pitches.
void DrawPattern(uint8_t* frame, DWORD width, DWORD height, long xPitch, long yPitch) {
  for (DWORD y = 0; y < height; ++y)
    for (DWORD x = 0; x < width; ++x) {
      uint16_t pixel = TestPatternPixel(x, y);
      std::memcpy(frame + x * xPitch + y * yPitch, &pixel, sizeof pixel);
    }
}

// As a game starts: its own 240 x 320 screen through the raw frame buffer
// when the escape reports that size, then one frame wait that polls the
// counter without sleeping, then a save that must be written whole.
// Answers the status to end with, 0 to go on.
int StartAsAGame() {
  RawFrameBufferInfo info{};
  HDC dc = GetDC(nullptr);
  ExtEscape(dc, GETRAWFRAMEBUFFER, 0, nullptr, sizeof info, reinterpret_cast<char*>(&info));
  ReleaseDC(nullptr, dc);
  if (info.pFramePointer && ((info.cxPixels == 240 && info.cyPixels == 320) ||
                             (info.cxPixels == 320 && info.cyPixels == 240)))
    DrawPattern(static_cast<uint8_t*>(info.pFramePointer), info.cxPixels, info.cyPixels, info.cxStride,
                info.cyStride);

  LARGE_INTEGER frequency{}, start{}, now{};
  if (QueryPerformanceFrequency(&frequency) && QueryPerformanceCounter(&start)) {
    do QueryPerformanceCounter(&now);
    while ((now.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart < 1.0);
  }

  static const char kSave[] = "saved";
  HANDLE file = CreateFileW(u"\\Temp\\save.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD put = 0;
  const BOOL written = WriteFile(file, kSave, sizeof kSave - 1, &put, nullptr);
  CloseHandle(file);
  return written && put == sizeof kSave - 1 ? 0 : 4;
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

  // "game" on the command line starts as a game does.
  if (commandLine[0] == u'g') {
    if (!window) return 1;
    if (int status = StartAsAGame()) return status;
  } else {
    HMODULE gx = LoadLibraryW(u"GX.dll");
    auto open = reinterpret_cast<GXOpenDisplayProc>(GetProcAddressW(gx, u"?GXOpenDisplay@@YAHPAUHWND__@@K@Z"));
    auto properties = reinterpret_cast<GXGetDisplayPropertiesProc>(
        GetProcAddressW(gx, u"?GXGetDisplayProperties@@YA?AUGXDisplayProperties@@XZ"));
    auto begin = reinterpret_cast<GXBeginDrawProc>(GetProcAddressW(gx, u"?GXBeginDraw@@YAPAXXZ"));
    auto end = reinterpret_cast<GXEndDrawProc>(GetProcAddressW(gx, u"?GXEndDraw@@YAHXZ"));
    if (!window || !open || !open(window, GX_FULLSCREEN)) return 1;
    GXDisplayProperties p = properties();
    // "tall" on the command line draws one row more than the frame holds.
    DrawPattern(static_cast<uint8_t*>(begin()), p.cxWidth, p.cyHeight + (commandLine[0] == u't' ? 1 : 0),
                p.cbxPitch, p.cbyPitch);
    end();
  }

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
