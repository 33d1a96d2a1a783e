/*
 * Checks message queues, window procedures and threads of the emulated device: posting versus
 * sending, the quit message, pen input, handle bit values, shell windows, completions posted to a
 * suspended thread, auto-reset events and hot keys. Windows of class "Corvane" use
 * `RecordingProc`, which appends each message and the thread it ran on to the shared `seen`
 * record; `MessagesTest` resets that record before each test so counts start from zero. The
 * procedure posts the quit on WM_CLOSE and answers 42 to message 0x8001, which lets tests tell a
 * call through the procedure from a default answer.
 */
#include <atomic>
#include <thread>

#include "tests/compat/wince/DeviceFixture.h"

namespace {

// `messages` is kept in arrival order; `thread` is the thread of the latest call only.
struct Seen {
  std::vector<UINT> messages;
  std::thread::id thread;
  bool postQuitOnClose = true;
};
Seen seen;

// Records the message before handling it, so even messages passed on to DefWindowProcW are
// counted.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  seen.messages.push_back(message);
  seen.thread = std::this_thread::get_id();
  if (message == WM_CLOSE && seen.postQuitOnClose) PostQuitMessage(0);
  if (message == 0x8001) return 42;
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeWindow() {
  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = RecordingProc;
  windowClass.lpszClassName = u"Corvane";
  RegisterClassW(&windowClass);
  return CreateWindowExW(0, u"Corvane", u"Corvane Game", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr,
                         nullptr);
}

class MessagesTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // A fresh record, so messages from an earlier test's windows are not counted here.
    seen = Seen{};
  }
};

// WM_CLOSE makes the window procedure post the quit, and the quit (which
// carries no window) must come out of a peek filtered on the window.
TEST_F(MessagesTest, QuitComesThroughWindowFilteredPeek) {
  HWND window = MakeWindow();
  // The close action delivers WM_CLOSE; dispatching it below runs the procedure, which posts the
  // quit that a later peek must still return.
  ASSERT_TRUE(device::RunAction("close"));
  MSG message{};
  std::vector<UINT> pumped;
  while (PeekMessageW(&message, window, 0, 0, PM_REMOVE)) {
    pumped.push_back(message.message);
    // Stops at WM_QUIT without dispatching it; a quit carries no window to dispatch to.
    if (message.message == WM_QUIT) break;
    DispatchMessageW(&message);
  }
  ASSERT_FALSE(pumped.empty());
  EXPECT_EQ(pumped.back(), WM_QUIT);
  EXPECT_NE(std::find(seen.messages.begin(), seen.messages.end(), WM_CLOSE), seen.messages.end());
}

TEST_F(MessagesTest, DispatchAndSendCallTheProcedureOnTheCallersThread) {
  HWND window = MakeWindow();
  // Drops whatever window creation delivered, so the vector holds only the sent message.
  seen.messages.clear();
  EXPECT_EQ(SendMessageW(window, 0x8001, 0, 0), 42);
  ASSERT_EQ(seen.messages, std::vector<UINT>{0x8001});
  EXPECT_EQ(seen.thread, std::this_thread::get_id());

  ASSERT_TRUE(PostMessageW(window, 0x8001, 0, 0));
  EXPECT_EQ(seen.messages.size(), 1u) << "posting must not deliver";
  MSG message{};
  // The filter range of exactly 0x8001 takes only the posted message from the queue.
  ASSERT_TRUE(PeekMessageW(&message, window, 0x8001, 0x8001, PM_REMOVE));
  EXPECT_EQ(DispatchMessageW(&message), 42);
  EXPECT_EQ(seen.messages.size(), 2u);
}

TEST_F(MessagesTest, PenMessagesArriveInOrderWithSignedCoordinates) {
  HWND window = MakeWindow();
  // The coordinates include negatives and 400, beyond the 240 by 320 window, to show nothing is
  // clipped.
  for (const char* action : {"pen-down 10 20", "pen-move -5 400", "pen-up 3 -1"}) ASSERT_TRUE(device::RunAction(action));
  struct Expected {
    UINT message;
    WPARAM buttons;
    int16_t x, y;
  };
  const Expected expected[] = {{WM_LBUTTONDOWN, MK_LBUTTON, 10, 20}, {WM_MOUSEMOVE, MK_LBUTTON, -5, 400},
                               {WM_LBUTTONUP, 0, 3, -1}};
  for (const Expected& e : expected) {
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, window, WM_MOUSEMOVE, WM_RBUTTONUP, PM_REMOVE));
    EXPECT_EQ(message.message, e.message);
    EXPECT_EQ(message.wParam, e.buttons);
    // LOWORD and HIWORD give unsigned 16-bit halves; the cast back to int16_t recovers negatives,
    // so -1 packed as 0xFFFF reads as -1.
    EXPECT_EQ(static_cast<int16_t>(LOWORD(message.lParam)), e.x);
    EXPECT_EQ(static_cast<int16_t>(HIWORD(message.lParam)), e.y);
  }
}

TEST_F(MessagesTest, HandlesKeepBitZeroFreeAndTaggedHandlesStillWork) {
  HWND window = MakeWindow();
  ASSERT_NE(window, nullptr);
  // Handles are even, and one with bit zero set as a tag is still accepted as the same window.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(window) & 1, 0u);
  HWND tagged = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(window) | 1);
  EXPECT_TRUE(SetForegroundWindow(tagged));
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(event) & 1, 0u);
  CloseHandle(event);
}

TEST_F(MessagesTest, UnknownClassFailsAndDeadWindowsFailQuietly) {
  EXPECT_EQ(CreateWindowExW(0, u"Nothing", u"x", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  HWND window = MakeWindow();
  ASSERT_TRUE(DestroyWindow(window));
  // The destroyed window answers 0 to a send, refuses a post and a second destroy.
  EXPECT_EQ(SendMessageW(window, 0x8001, 0, 0), 0);
  EXPECT_FALSE(PostMessageW(window, 0x8001, 0, 0));
  EXPECT_FALSE(DestroyWindow(window));
}

// The shell windows the full-screen switch hides and moves, read back after.
TEST_F(MessagesTest, ShellWindowsRecordVisibilityAndPlace) {
  // The profile declares the task bar window; after MoveWindow to top 320 with height 26 the
  // recorded bottom is 346. FindWindowW finds it by a lowercase class name, and a class the
  // profile does not declare answers null.
  Profile("shell-window HHTaskBar 0 294 240 320");
  HWND bar = FindWindowW(u"hhtaskbar", nullptr);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(FindWindowW(u"SipWndClass", nullptr), nullptr);
  ShowWindow(bar, SW_HIDE);
  MoveWindow(bar, 0, 320, 240, 26, FALSE);
  device::WindowState state = device::StateOfShellWindow("HHTaskBar");
  EXPECT_TRUE(state.exists);
  EXPECT_FALSE(state.visible);
  EXPECT_EQ(state.rect.top, 320);
  EXPECT_EQ(state.rect.bottom, 346);
}

// Shared with `PeekingThread`: CreateThread writes the thread id, which waveOutOpen then uses as
// the callback target; the counter and stop flag are atomic because both threads touch them.
DWORD g_threadId = 0;
std::atomic<int> g_doneSeen{0};
std::atomic<bool> g_stop{false};

// Drains its whole queue about once a millisecond, counting MM_WOM_DONE, until `g_stop` is set.
DWORD PeekingThread(LPVOID) {
  while (!g_stop) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
      if (message.message == MM_WOM_DONE) ++g_doneSeen;
    Sleep(1);
  }
  return 0;
}

// The sound thread is created suspended and completions are posted to it
// before it first runs; they wait in its queue until it resumes.
TEST_F(MessagesTest, CompletionPostedToSuspendedThreadIsSeenAfterResume) {
  g_doneSeen = 0;
  g_stop = false;
  HANDLE thread = CreateThread(nullptr, 0, PeekingThread, nullptr, CREATE_SUSPENDED, &g_threadId);
  ASSERT_NE(thread, nullptr);

  HWAVEOUT wave{};
  WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 22050, 22050, 1, 8, 0};
  // CALLBACK_THREAD with the thread id makes completions arrive as messages in that thread's
  // queue.
  ASSERT_EQ(waveOutOpen(&wave, 0, &format, g_threadId, 0, CALLBACK_THREAD), MMSYSERR_NOERROR);
  char bytes[8] = {};
  WAVEHDR header{bytes, sizeof bytes, 0, 0, 0, 0, nullptr, 0};
  waveOutPrepareHeader(wave, &header, sizeof header);
  waveOutWrite(wave, &header, sizeof header);
  // Completes the written header at once, so MM_WOM_DONE is posted while the thread has not yet
  // run.
  ASSERT_TRUE(device::CompleteNextWaveHeader());

  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(g_doneSeen, 0) << "a suspended thread must not run";
  // ResumeThread answers the suspend count before the call, 1 for a thread created suspended.
  EXPECT_EQ(ResumeThread(thread), 1u);
  // Waits up to 12000 × 5 ms, a minute, for the resumed thread to count the completion.
  for (int i = 0; i < 12000 && g_doneSeen == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(g_doneSeen, 1);

  // The stop flag must be set before waiting, or the thread's loop never ends and the wait never
  // returns.
  g_stop = true;
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  CloseHandle(thread);
  waveOutUnprepareHeader(wave, &header, sizeof header);
  waveOutClose(wave);
}

TEST_F(DeviceTest, AutoResetEventsWakeOneWaitAndTimeOut) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 5), WAIT_TIMEOUT);
  SetEvent(event);
  EXPECT_EQ(WaitForSingleObject(event, 5), WAIT_OBJECT_0);
  // The successful wait reset the auto-reset event, and a wait on a closed handle answers
  // WAIT_FAILED.
  EXPECT_EQ(WaitForSingleObject(event, 5), WAIT_TIMEOUT) << "the wait resets the event";
  CloseHandle(event);
  EXPECT_EQ(WaitForSingleObject(event, 5), WAIT_FAILED);
}

TEST_F(DeviceTest, HotKeysAreKeptUntilReleasedAndPostedWhenPressed) {
  // The window handle is an arbitrary value of 0x10, never created; registration does not check
  // it.
  HWND window = reinterpret_cast<HWND>(uintptr_t{0x10});
  EXPECT_TRUE(RegisterHotKey(window, 0xC1, MOD_WIN, 0xC1));
  // A second registration of the same id while it is still held is refused.
  EXPECT_FALSE(RegisterHotKey(window, 0xC1, MOD_WIN, 0xC1));
  EXPECT_EQ(device::RegisteredHotKeys(), std::vector<int>{0xC1});
  device::SetKey(0xC1, true);
  // While the key is down GetAsyncKeyState sets bit 0x8000; after release it answers 0.
  EXPECT_EQ(GetAsyncKeyState(0xC1) & 0x8000, 0x8000);
  device::SetKey(0xC1, false);
  EXPECT_EQ(GetAsyncKeyState(0xC1), 0);
  EXPECT_TRUE(UnregisterHotKey(window, 0xC1));
  EXPECT_TRUE(device::RegisteredHotKeys().empty());
}

}  // namespace
