// Windows, messages and painting on the emulated handheld. Each thread has a
// posted-message queue from the moment it exists; DispatchMessageW and
// SendMessageW call the window procedure synchronously on the caller's thread.
#pragma once

#include "compat/wince/WinTypes.h"

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A window class as RegisterClassW takes it. lpfnWndProc is the procedure that DispatchMessageW
// and SendMessageW call, on the caller's thread, for windows of lpszClassName.
struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};

// wParam and lParam are pointer-sized on the host, wide enough to carry the device handle and
// header address the wave output posts with MM_WOM messages.
struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

ATOM RegisterClassW(const WNDCLASSW* windowClass);
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND window);
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
HWND FindWindowW(LPCWSTR className, LPCWSTR title);
BOOL GetWindowRect(HWND window, RECT* rect);
int GetSystemMetrics(int index);

BOOL ShowWindow(HWND window, int show);
BOOL UpdateWindow(HWND window);
BOOL SetForegroundWindow(HWND window);
BOOL BringWindowToTop(HWND window);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);

// The main thread's peeks also pump the host viewer, so a program that stops peeking also stops
// the window's input and redraws.
BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove);
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageW(const MSG* message);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Every thread has a queue from the moment it exists, so a post to a thread that has not yet
// peeked is kept until it does.
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// Hot keys.
BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey);
BOOL UnregisterHotKey(HWND window, int id);
SHORT GetAsyncKeyState(int virtualKey);

// Window styles and placement.
inline constexpr UINT CS_VREDRAW = 1;
inline constexpr UINT CS_HREDRAW = 2;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;
inline constexpr UINT SWP_NOSIZE = 1;
inline constexpr UINT SWP_NOMOVE = 2;
inline constexpr UINT SWP_SHOWWINDOW = 0x40;
// It is -1 as a handle, which has bit 0 set, so it never equals a handle the device hands out.
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
// The message stays at the head of the queue, and the next peek sees it again.
inline constexpr UINT PM_NOREMOVE = 0;
inline constexpr UINT PM_REMOVE = 1;

// Messages.
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_ENTERMENULOOP = 0x0211;
inline constexpr UINT WM_EXITMENULOOP = 0x0212;
inline constexpr UINT WM_HOTKEY = 0x0312;
inline constexpr WORD WA_INACTIVE = 0;
inline constexpr WORD WA_ACTIVE = 1;
// Bits of the wParam of mouse messages; the viewer's mouse acts as the pen.
inline constexpr WPARAM MK_LBUTTON = 1;
inline constexpr WPARAM MK_RBUTTON = 2;
// A modifier bit for RegisterHotKey and for the modifiers of UnregisterFunc1Proc.
inline constexpr UINT MOD_WIN = 8;

// The shell's key override, sent to the window that owns the keys.
inline constexpr UINT SHCMBM_OVERRIDEKEY = 0x0593;
// Distinct bits, so both may be set in one override.
inline constexpr WORD SHMBOF_NODEFAULT = 1;
inline constexpr WORD SHMBOF_NOTIFY = 2;

// Virtual keys of the handheld's buttons.
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_ESCAPE = 0x1B;  // the Back key
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
// Sent by the host's Left Windows key.
inline constexpr int VK_LWIN = 0x5B;
// F1 to F4 on the host are the soft keys and phone keys, with the same values.
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F2 = 0x71;
inline constexpr int VK_F3 = 0x72;
inline constexpr int VK_F4 = 0x73;
// Host F6, F8, F9 and F10 give these keys one for one.
inline constexpr int VK_F6 = 0x75;
inline constexpr int VK_F8 = 0x77;
inline constexpr int VK_F9 = 0x78;
inline constexpr int VK_F10 = 0x79;
inline constexpr int VK_F18 = 0x81;
