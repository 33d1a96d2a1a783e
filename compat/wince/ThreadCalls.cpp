// Threads, events and critical sections. A device thread exists, with its id
// and message queue, from CreateThread on, even while suspended. Suspending a
// running thread stops it at once wherever it is, as on the device, by a
// signal whose handler waits until the thread is resumed.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "compat/wince/DeviceCore.h"
#include "compat/wince/Handles.h"
#include "compat/wince/Journal.h"
#include "compat/wince/WinKernel.h"

namespace device {

namespace {

// Sent once to stop a running thread, and again by ResumeThread to wake it from the handler's
// wait.
constexpr int kSuspendSignal = SIGUSR2;

// The kernel object behind a thread handle: the mutex guards running, finished and native, and
// changed is notified both when the suspend count falls to zero before the start and when the
// thread finishes.
struct ThreadObject : KernelObject {
  DWORD id = 0;
  std::mutex mutex;
  std::condition_variable changed;
  std::atomic<int> suspendCount{0};
  std::atomic<bool> stopped{false};  // parked in the suspend handler
  bool running = false;
  bool finished = false;
  pthread_t native{};

  bool Wait(DWORD milliseconds) override {
    std::unique_lock lock(mutex);
    auto done = [this] { return finished; };
    if (milliseconds == INFINITE) return changed.wait(lock, done), true;
    return changed.wait_for(lock, std::chrono::milliseconds(milliseconds), done);
  }
};

// Set by RunThread for the device thread it runs; the handler does nothing on a thread without
// one, and SuspendThread uses it to refuse suspending the calling thread.
thread_local ThreadObject* thisThread = nullptr;

void OnSuspendSignal(int) {
  ThreadObject* self = thisThread;
  if (!self) return;
  // sigsuspend leaves EINTR in errno; the interrupted code must not see it.
  const int savedErrno = errno;
  // The wait mask is the current one without the suspend signal, so ResumeThread's signal ends
  // sigsuspend and the loop rechecks the count; a signal that arrives while the count is still
  // above zero just waits again.
  sigset_t waitMask;
  pthread_sigmask(SIG_SETMASK, nullptr, &waitMask);
  sigdelset(&waitMask, kSuspendSignal);
  // SuspendThread spins on this flag, so it returns only once the thread is parked here.
  self->stopped = true;
  while (self->suspendCount.load() > 0) sigsuspend(&waitMask);
  self->stopped = false;
  errno = savedErrno;
}

// Nesting depth of SuspendDeferral on this thread; only the outermost one blocks the signal and
// restores the mask saved next.
thread_local int deferralDepth = 0;
thread_local sigset_t maskBeforeDeferral;

// Installs the handler once per process; SA_RESTART makes system calls the signal interrupts start
// again rather than fail.
void InstallSuspendHandler() {
  static bool installed = [] {
    struct sigaction action {};
    action.sa_handler = OnSuspendSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(kSuspendSignal, &action, nullptr) == 0;
  }();
  (void)installed;
}

// A thread created suspended waits here until ResumeThread brings the count to zero; running and
// native are set under the mutex, so the suspend and resume calls signal only a thread whose
// native id is known.
void RunThread(std::shared_ptr<ThreadObject> self, LPTHREAD_START_ROUTINE start, LPVOID argument) {
  {
    std::unique_lock lock(self->mutex);
    self->changed.wait(lock, [&] { return self->suspendCount.load() == 0; });
    self->running = true;
    self->native = pthread_self();
  }
  thisThread = self.get();
  AdoptThreadId(self->id);
  start(argument);
  // finished is set under the mutex and every waiter on changed woken, which ends Wait and also
  // SuspendThread's spin.
  std::lock_guard lock(self->mutex);
  self->running = false;
  self->finished = true;
  thisThread = nullptr;
  self->changed.notify_all();
}

struct EventObject : KernelObject {
  explicit EventObject(bool manual, bool initial) : manualReset(manual), signalled(initial) {}
  std::mutex mutex;
  std::condition_variable changed;
  bool manualReset;
  bool signalled;

  // An auto-reset event clears itself on a successful wait, so of several woken waiters only the
  // first to retake the mutex returns; the others find it clear and wait on.
  bool Wait(DWORD milliseconds) override {
    std::unique_lock lock(mutex);
    auto set = [this] { return signalled; };
    bool got = milliseconds == INFINITE ? (changed.wait(lock, set), true)
                                        : changed.wait_for(lock, std::chrono::milliseconds(milliseconds), set);
    if (got && !manualReset) signalled = false;
    return got;
  }
};

}  // namespace

// The suspend signal stays pending while it is blocked.
SuspendDeferral::SuspendDeferral() {
  if (deferralDepth++ != 0) return;
  sigset_t suspend;
  sigemptyset(&suspend);
  sigaddset(&suspend, kSuspendSignal);
  pthread_sigmask(SIG_BLOCK, &suspend, &maskBeforeDeferral);
}

SuspendDeferral::~SuspendDeferral() {
  if (--deferralDepth == 0) pthread_sigmask(SIG_SETMASK, &maskBeforeDeferral, nullptr);
}

}  // namespace device

using namespace device;

// The handle exists before the native thread starts, so it is usable at once; with
// CREATE_SUSPENDED the count starts at 1 and RunThread holds before calling start.
HANDLE CreateThread(SECURITY_ATTRIBUTES*, DWORD, LPTHREAD_START_ROUTINE start, LPVOID argument, DWORD flags,
                    LPDWORD threadId) {
  if (!start) return nullptr;
  InstallSuspendHandler();
  auto thread = std::make_shared<ThreadObject>();
  thread->id = NewThreadId();
  thread->suspendCount = (flags & CREATE_SUSPENDED) ? 1 : 0;
  HANDLE handle = AddHandle(thread);
  std::thread(RunThread, thread, start, argument).detach();
  if (threadId) *threadId = thread->id;
  JournalCall("CreateThread", Hex(flags), HexPointer(handle) + " id " + Hex(thread->id));
  return handle;
}

// Answers the count before the call, or 0xFFFFFFFF for a handle that is not a thread; a count of 2
// answers 2 and leaves 1 with nothing woken.
DWORD ResumeThread(HANDLE handle) {
  auto thread = HandleObject<ThreadObject>(handle);
  DWORD previous = 0xFFFFFFFF;
  if (thread) {
    std::lock_guard lock(thread->mutex);
    previous = thread->suspendCount.load();
    if (previous > 0 && --thread->suspendCount == 0) {
      if (thread->running) pthread_kill(thread->native, kSuspendSignal);
      thread->changed.notify_all();
    }
  }
  JournalCall("ResumeThread", HexPointer(handle), Dec(static_cast<int32_t>(previous)));
  return previous;
}

DWORD SuspendThread(HANDLE handle) {
  auto thread = HandleObject<ThreadObject>(handle);
  DWORD previous = 0xFFFFFFFF;
  if (thread && thread.get() != thisThread) {
    std::unique_lock lock(thread->mutex);
    previous = thread->suspendCount++;
    if (previous == 0 && thread->running) {
      pthread_kill(thread->native, kSuspendSignal);
      // The lock is dropped before spinning because a thread ending meanwhile must take it in
      // RunThread to set finished.
      lock.unlock();
      while (!thread->stopped.load() && !thread->finished) std::this_thread::yield();
    }
  }
  JournalCall("SuspendThread", HexPointer(handle), Dec(static_cast<int32_t>(previous)));
  return previous;
}

// Only checks that the handle is a thread; the priority is journaled and not used.
BOOL SetThreadPriority(HANDLE handle, int priority) {
  bool known = HandleObject<ThreadObject>(handle) != nullptr;
  JournalCall("SetThreadPriority", HexPointer(handle) + ", " + Dec(priority), known ? "1" : "0");
  return known;
}

DWORD GetCurrentThreadId() { return ThisThreadId(); }

HANDLE CreateEventW(SECURITY_ATTRIBUTES*, BOOL manualReset, BOOL initialState, LPCWSTR) {
  HANDLE handle = AddHandle(std::make_shared<EventObject>(manualReset, initialState));
  JournalCall("CreateEventW", Dec(manualReset) + ", " + Dec(initialState), HexPointer(handle));
  return handle;
}

BOOL SetEvent(HANDLE handle) {
  auto event = HandleObject<EventObject>(handle);
  if (event) {
    std::lock_guard lock(event->mutex);
    event->signalled = true;
    event->changed.notify_all();
  }
  JournalCall("SetEvent", HexPointer(handle), event ? "1" : "0");
  return event != nullptr;
}

// Timed waits run on real time, so a thread's timed loop moves on whatever
// the virtual clock does.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  // Only infinite waits and failures are journaled, so a loop of timed waits leaves no entries.
  auto object = AnyHandleObject(handle);
  DWORD result = !object ? WAIT_FAILED : object->Wait(milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
  if (milliseconds == INFINITE || result == WAIT_FAILED)
    JournalCall("WaitForSingleObject", HexPointer(handle) + ", " + Hex(milliseconds), Hex(result));
  return result;
}

// A recursive mutex on the heap lets the owning thread enter again; after DeleteCriticalSection
// the pointer is null and Enter and Leave do nothing.
void InitializeCriticalSection(CRITICAL_SECTION* section) {
  if (section) section->lock = new std::recursive_mutex;
}

void EnterCriticalSection(CRITICAL_SECTION* section) {
  if (section && section->lock) static_cast<std::recursive_mutex*>(section->lock)->lock();
}

void LeaveCriticalSection(CRITICAL_SECTION* section) {
  if (section && section->lock) static_cast<std::recursive_mutex*>(section->lock)->unlock();
}

void DeleteCriticalSection(CRITICAL_SECTION* section) {
  if (!section) return;
  delete static_cast<std::recursive_mutex*>(section->lock);
  section->lock = nullptr;
}
