// Windows and messages. Handles are small even numbers, never reused, so a
// destroyed window's handle stays dead and calls on it fail quietly.
#include <map>
#include <set>
#include <string>

#include "compat/wince/Clock.h"
#include "compat/wince/DeviceControl.h"
#include "compat/wince/DeviceCore.h"
#include "compat/wince/FrameMemory.h"
#include "compat/wince/Journal.h"
#include "compat/wince/MessageQueues.h"
#include "compat/wince/Profile.h"
#include "compat/wince/Script.h"
#include "compat/wince/TextUnits.h"
#include "compat/wince/Viewer.h"
#include "compat/wince/WindowRegistry.h"

namespace device {

namespace {

// One window; a destroyed one keeps its entry with alive false, so its handle never matches
// another window, and invalid means WM_PAINT is still owed.
struct Window {
  std::u16string className;
  std::u16string title;
  WNDPROC procedure = nullptr;
  DWORD thread = 0;
  RECT rect{};
  bool visible = false;
  bool topmost = false;
  bool invalid = false;
  bool alive = true;
};

struct WindowTable {
  bool deviceWindowsAdded = false;
  std::map<std::u16string, WNDPROC> classes;  // lower-case names
  std::map<uintptr_t, Window> windows;
  // Handles start here and grow by 0x10 each time (0x10010, 0x10020, ...), so bit 0 is always
  // clear and Key can strip a caller's tag bit.
  uintptr_t nextHandle = 0x10010;
  HWND program = nullptr;
  HWND capture = nullptr;
  WPARAM penButtons = 0;
};

WindowTable& State() {
  // Allocated once and never freed, so the table stays usable even while static objects are being
  // destroyed; ResetWindows replaces its contents in place.
  static WindowTable& state = *new WindowTable;
  return state;
}

// Lowers ASCII letters only, so "MyClass" and "MYCLASS" share one class key while other units stay
// unchanged.
std::u16string LowerName(std::u16string_view name) {
  std::u16string lower(name);
  for (char16_t& c : lower)
    if (c >= u'A' && c <= u'Z') c += u'a' - u'A';
  return lower;
}

// Strips the caller's tag bit: handles given out never have bit 0 set.
uintptr_t Key(HWND window) { return reinterpret_cast<uintptr_t>(window) & ~uintptr_t{1}; }

// Null for handles never given out and for destroyed windows; the pointer is for use under the
// device lock, since ResetWindows replaces the whole table.
Window* Find(HWND window) {
  auto it = State().windows.find(Key(window));
  return it != State().windows.end() && it->second.alive ? &it->second : nullptr;
}

// The counter only grows, so within one table no handle is given out twice.
HWND AddWindow(Window window) {
  WindowTable& state = State();
  uintptr_t handle = state.nextHandle;
  state.nextHandle += 0x10;
  state.windows[handle] = std::move(window);
  return reinterpret_cast<HWND>(handle);
}

// Shell and other-instance windows get no procedure and thread 0, so Deliver answers 0 for them
// and PostMessageW refuses them.
void AddDeviceWindows() {
  const Profile& profile = TheProfile();
  for (const ShellWindowShape& shell : profile.shellWindows) {
    Window w;
    w.className = Widen(shell.className);
    w.rect = shell.rect;
    w.visible = true;
    AddWindow(w);
  }
  if (profile.otherInstance) {
    Window w;
    w.className = u"Corvane";
    w.title = u"Corvane Game";
    w.rect = RECT{0, 0, profile.screenWidth, profile.screenHeight};
    w.visible = true;
    AddWindow(w);
  }
}

// Calls a window's procedure outside the device lock; windows without one
// (the shell's, another instance) answer 0.
LRESULT Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The procedure is copied under the lock and called after it is released, so a procedure that
  // calls back into these window calls does not run inside the device lock.
  WNDPROC procedure;
  {
    DeviceLock lock(DeviceMutex());
    Window* w = Find(window);
    if (!w) return 0;
    procedure = w->procedure;
  }
  return procedure ? procedure(reinterpret_cast<HWND>(Key(window)), message, wParam, lParam) : 0;
}

std::string RectText(const RECT& r) {
  return Dec(r.left) + ", " + Dec(r.top) + ", " + Dec(r.right) + ", " + Dec(r.bottom);
}

// The shell's windows appear with the first window call, once the profile is read.
void EnsureDeviceWindows() {
  // The flag is set before the windows are added, so they are added once per table; callers
  // already hold the device lock.
  if (State().deviceWindowsAdded) return;
  State().deviceWindowsAdded = true;
  AddDeviceWindows();
}

}  // namespace

HWND ProgramWindow() {
  DeviceLock lock(DeviceMutex());
  // Later windows never take over: once the first window is destroyed this answers null.
  return State().program && Find(State().program) ? State().program : nullptr;
}

bool PostToProgramWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  DeviceLock lock(DeviceMutex());
  // A capture window that has since been destroyed is passed over for the program's window.
  HWND target = State().capture && Find(State().capture) ? State().capture : ProgramWindow();
  return target && PostMessageW(target, message, wParam, lParam);
}

bool PostPen(UINT message, int x, int y) {
  DeviceLock lock(DeviceMutex());
  WPARAM& buttons = State().penButtons;
  // The button state is updated before posting, so a WM_LBUTTONDOWN carries MK_LBUTTON and the
  // matching WM_LBUTTONUP no longer does.
  if (message == WM_LBUTTONDOWN) buttons |= MK_LBUTTON;
  if (message == WM_LBUTTONUP) buttons &= ~MK_LBUTTON;
  if (message == WM_RBUTTONDOWN) buttons |= MK_RBUTTON;
  if (message == WM_RBUTTONUP) buttons &= ~MK_RBUTTON;
  // Each coordinate keeps its low 16 bits: x = -1, y = 5 gives low word 0xFFFF and high word 5.
  LPARAM position = MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y));
  return PostToProgramWindow(message, buttons, position);
}

POINT ProgramWindowOrigin() {
  DeviceLock lock(DeviceMutex());
  Window* w = State().program ? Find(State().program) : nullptr;
  return w ? POINT{w->rect.left, w->rect.top} : POINT{0, 0};
}

void ResetWindows() {
  DeviceLock lock(DeviceMutex());
  // Clears the shell windows too (they come back with the next call that needs them) and restarts
  // handles at 0x10010.
  State() = WindowTable{};
}

}  // namespace device

using namespace device;

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  DeviceLock lock(DeviceMutex());
  EnsureDeviceWindows();
  // A name registered again replaces the procedure for later windows; windows already created keep
  // the one they copied.
  if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return 0;
  State().classes[LowerName(windowClass->lpszClassName)] = windowClass->lpfnWndProc;
  JournalCall("RegisterClassW", Quote(windowClass->lpszClassName) + ", style " + Hex(windowClass->style), "1");
  return 1;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width,
                     int height, HWND, HMENU, HINSTANCE, LPVOID) {
  HWND handle = nullptr;
  {
    DeviceLock lock(DeviceMutex());
    EnsureDeviceWindows();
    auto known = State().classes.find(LowerName(WideView(className)));
    // An unregistered class, or a profile whose window creation fails, gives a null handle that is
    // still journaled.
    if (known != State().classes.end() && !TheProfile().windowCreateFails) {
      Window w;
      w.className = std::u16string(WideView(className));
      w.title = std::u16string(WideView(title));
      w.procedure = known->second;
      w.thread = ThisThreadId();
      // Width and height become right and bottom: 10, 20, 240, 300 gives {10, 20, 250, 320}.
      w.rect = RECT{x, y, x + width, y + height};
      w.visible = (style & WS_VISIBLE) != 0;
      // A new window owes a paint, so PeekMessageW reports WM_PAINT for it once it is visible.
      w.invalid = true;
      handle = AddWindow(w);
      if (!State().program) State().program = handle;
    }
    JournalCall("CreateWindowExW",
                Hex(exStyle) + ", " + Quote(className) + ", " + Quote(title) + ", " + Hex(style) + ", " + Dec(x) +
                    ", " + Dec(y) + ", " + Dec(width) + ", " + Dec(height),
                HexPointer(handle));
  }
  // WM_CREATE and WM_ACTIVATE are sent after the lock is released; their results are ignored.
  if (handle) {
    Deliver(handle, WM_CREATE, 0, 0);
    if (style & WS_VISIBLE) Deliver(handle, WM_ACTIVATE, WA_ACTIVE, 0);
  }
  return handle;
}

BOOL DestroyWindow(HWND window) {
  bool alive;
  {
    DeviceLock lock(DeviceMutex());
    alive = Find(window) != nullptr;
    JournalCall("DestroyWindow", HexPointer(window), alive ? "1" : "0");
  }
  if (!alive) return FALSE;
  // The procedure still sees a live window while it handles these; only afterwards is it marked
  // dead.
  Deliver(window, WM_ACTIVATE, WA_INACTIVE, 0);
  Deliver(window, WM_DESTROY, 0, 0);
  DeviceLock lock(DeviceMutex());
  // Looked up again because the table may have changed while the procedure ran.
  if (Window* w = Find(window)) w->alive = false;
  // Capture and queued messages are both keyed by the untagged handle, so both are cleared with
  // it.
  if (State().capture == reinterpret_cast<HWND>(Key(window))) State().capture = nullptr;
  DropWindowMessages(reinterpret_cast<HWND>(Key(window)));
  return TRUE;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM) {
  // Its only effect is to validate on WM_PAINT, which stops PeekMessageW reporting the paint
  // again.
  if (message == WM_PAINT) {
    DeviceLock lock(DeviceMutex());
    if (Window* w = Find(window)) w->invalid = false;
  }
  return 0;
}

// The caption is the only non-client part of a handheld window.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD) {
  constexpr LONG kCaptionHeight = 26;
  if (!rect) return FALSE;
  // WS_CAPTION is two style bits and both must be set; only the top moves, so {0, 26, 240, 320}
  // becomes {0, 0, 240, 320}.
  if ((style & WS_CAPTION) == WS_CAPTION) rect->top -= kCaptionHeight;
  return TRUE;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR title) {
  DeviceLock lock(DeviceMutex());
  EnsureDeviceWindows();
  HWND found = nullptr;
  // The map runs in handle order, so the oldest live match wins; a null class or title matches
  // any, the class ignoring case and the title exactly.
  for (auto& [handle, w] : State().windows) {
    if (!w.alive) continue;
    if (className && !EqualIgnoringCase(WideView(className), w.className)) continue;
    if (title && WideView(title) != w.title) continue;
    found = reinterpret_cast<HWND>(handle);
    break;
  }
  JournalCall("FindWindowW", Quote(className) + ", " + Quote(title), HexPointer(found));
  return found;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  DeviceLock lock(DeviceMutex());
  Window* w = Find(window);
  if (!w || !rect) return FALSE;
  *rect = w->rect;
  return TRUE;
}

int GetSystemMetrics(int index) {
  if (index == SM_CXSCREEN) return TheProfile().screenWidth;
  if (index == SM_CYSCREEN) return TheProfile().screenHeight;
  // Every other metric answers 0.
  return 0;
}

// Answers the previous visibility, not whether the call worked; showing a window marks it as owing
// a paint.
BOOL ShowWindow(HWND window, int show) {
  DeviceLock lock(DeviceMutex());
  Window* w = Find(window);
  bool wasVisible = w && w->visible;
  if (w) {
    w->visible = show != SW_HIDE;
    if (w->visible) w->invalid = true;
  }
  JournalCall("ShowWindow", HexPointer(window) + ", " + Dec(show), wasVisible ? "1" : "0");
  return wasVisible;
}

BOOL UpdateWindow(HWND window) {
  bool paint;
  {
    DeviceLock lock(DeviceMutex());
    Window* w = Find(window);
    // WM_PAINT is sent at once rather than queued, and only when the window is both invalid and
    // visible.
    paint = w && w->invalid && w->visible;
    JournalCall("UpdateWindow", HexPointer(window), w ? "1" : "0");
    if (!w) return FALSE;
  }
  if (paint) Deliver(window, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL SetForegroundWindow(HWND window) {
  DeviceLock lock(DeviceMutex());
  bool found = Find(window) != nullptr;
  JournalCall("SetForegroundWindow", HexPointer(window), found ? "1" : "0");
  return found;
}

BOOL BringWindowToTop(HWND window) {
  DeviceLock lock(DeviceMutex());
  bool found = Find(window) != nullptr;
  JournalCall("BringWindowToTop", HexPointer(window), found ? "1" : "0");
  return found;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  DeviceLock lock(DeviceMutex());
  Window* w = Find(window);
  JournalCall("SetWindowPos",
              HexPointer(window) + ", " + (insertAfter == HWND_TOPMOST ? "HWND_TOPMOST" : HexPointer(insertAfter)) +
                  ", " + Dec(x) + ", " + Dec(y) + ", " + Dec(width) + ", " + Dec(height) + ", " + Hex(flags),
              w ? "1" : "0");
  if (!w) return FALSE;
  // Topmost is only ever set, never cleared here.
  if (insertAfter == HWND_TOPMOST) w->topmost = true;
  LONG oldWidth = w->rect.right - w->rect.left, oldHeight = w->rect.bottom - w->rect.top;
  // A move keeps the old size: {0, 0, 100, 50} moved to 10, 20 becomes {10, 20, 110, 70}.
  if (!(flags & SWP_NOMOVE)) w->rect = RECT{x, y, x + oldWidth, y + oldHeight};
  // The size is applied from the left and top that may just have moved.
  if (!(flags & SWP_NOSIZE)) w->rect.right = w->rect.left + width, w->rect.bottom = w->rect.top + height;
  if (flags & SWP_SHOWWINDOW) w->visible = true;
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  DeviceLock lock(DeviceMutex());
  Window* w = Find(window);
  RECT to{x, y, x + width, y + height};
  JournalCall("MoveWindow", HexPointer(window) + ", " + RectText(to) + ", " + Dec(repaint), w ? "1" : "0");
  if (!w) return FALSE;
  w->rect = to;
  if (repaint) w->invalid = true;
  return TRUE;
}

HWND SetCapture(HWND window) {
  DeviceLock lock(DeviceMutex());
  HWND previous = State().capture;
  // A dead window leaves the capture unchanged, yet the previous holder is still returned.
  if (Find(window)) State().capture = reinterpret_cast<HWND>(Key(window));
  JournalCall("SetCapture", HexPointer(window), HexPointer(previous));
  return previous;
}

BOOL ReleaseCapture() {
  DeviceLock lock(DeviceMutex());
  State().capture = nullptr;
  JournalCall("ReleaseCapture", "", "1");
  return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT*, BOOL erase) {
  DeviceLock lock(DeviceMutex());
  // A null window marks every live window; the rectangle is ignored.
  for (auto& [handle, w] : State().windows)
    if (w.alive && (!window || handle == Key(window))) w.invalid = true;
  JournalCall("InvalidateRect", HexPointer(window) + ", " + Dec(erase), "1");
  return TRUE;
}

BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
  // Only polls on the main thread that name a window pump the viewer and advance the clock.
  bool onMainWindow = window && IsProcessMainThread();
  if (onMainWindow) {
    PumpViewer();
    // A poll takes time on the device too: a program that polls without
    // reading the clock still lets its timed input arrive.
    ReadClockMicros();
  }
  if (!message) return FALSE;
  DWORD thread = ThisThreadId();
  // Queued messages come before any paint.
  if (TakeFromQueue(thread, window ? reinterpret_cast<HWND>(Key(window)) : nullptr, first, last,
                    remove & PM_REMOVE, message))
    return TRUE;
  // A window that needs painting reports WM_PAINT once the queue is empty.
  DeviceLock lock(DeviceMutex());
  for (auto& [handle, w] : State().windows) {
    if (!w.alive || !w.invalid || !w.visible || w.thread != thread || !w.procedure) continue;
    if (window && handle != Key(window)) continue;
    // A filter of 0, 0 admits everything; otherwise WM_PAINT must lie within first..last.
    if ((first || last) && (WM_PAINT < first || WM_PAINT > last)) continue;
    *message = MSG{reinterpret_cast<HWND>(handle), WM_PAINT, 0, 0, 0, {0, 0}};
    return TRUE;
  }
  // A main-window poll that found nothing counts as a presented frame.
  if (onMainWindow) RawFramePresented();
  return FALSE;
}

// Makes no character messages; it only answers whether a message was given.
BOOL TranslateMessage(const MSG* message) { return message != nullptr; }

LRESULT DispatchMessageW(const MSG* message) {
  // Thread messages have no window and so are never delivered here.
  if (!message || !message->hwnd) return 0;
  return Deliver(message->hwnd, message->message, message->wParam, message->lParam);
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  {
    DeviceLock lock(DeviceMutex());
    JournalCall("SendMessageW", HexPointer(window) + ", " + Hex(message) + ", " + Hex(wParam) + ", " + Hex(lParam),
                Find(window) ? "" : "dead window");
  }
  return Deliver(window, message, wParam, lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DeviceLock lock(DeviceMutex());
  Window* w = Find(window);
  // Windows without a thread, such as the shell's, cannot be posted to.
  if (!w || !w->thread) return FALSE;
  return PostToQueue(w->thread, MSG{reinterpret_cast<HWND>(Key(window)), message, wParam, lParam, 0, {0, 0}});
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostToQueue(threadId, MSG{nullptr, message, wParam, lParam, 0, {0, 0}});
}

void PostQuitMessage(int exitCode) {
  JournalCall("PostQuitMessage", Dec(exitCode), "");
  // The exit code travels in wParam, to the caller's own queue.
  PostToQueue(ThisThreadId(), MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, 0, {0, 0}});
}

namespace device {

WindowState StateOfWindow(HWND window) {
  DeviceLock lock(DeviceMutex());
  Window* w = Find(window);
  // Unknown and destroyed windows both report as absent.
  if (!w) return {false, false, false, RECT{}};
  return {true, w->visible, w->topmost, w->rect};
}

WindowState StateOfShellWindow(const std::string& className) {
  DeviceLock lock(DeviceMutex());
  EnsureDeviceWindows();
  for (auto& [handle, w] : State().windows)
    if (w.alive && !w.procedure && EqualIgnoringCase(Widen(className), w.className))
      return StateOfWindow(reinterpret_cast<HWND>(handle));
  return {false, false, false, RECT{}};
}

}  // namespace device
