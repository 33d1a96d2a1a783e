#include "compat/wince/DeviceCore.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "compat/wince/MessageQueues.h"

namespace device {

std::recursive_mutex& DeviceMutex() {
  static std::recursive_mutex& mutex = *new std::recursive_mutex;
  return mutex;
}

namespace {
std::atomic<DWORD> nextThreadId{0x100};
thread_local DWORD thisThreadId = 0;
}  // namespace

DWORD NewThreadId() {
  DWORD id = nextThreadId.fetch_add(4);
  CreateQueue(id);
  return id;
}

void AdoptThreadId(DWORD id) { thisThreadId = id; }

DWORD ThisThreadId() {
  if (!thisThreadId) thisThreadId = NewThreadId();
  return thisThreadId;
}

namespace {
// Whether this thread is the process's first, asked of the kernel once per
// thread: a program's busy wait asks on every poll. In the child of a fork
// the forking thread is the first, so it asks again.
thread_local int8_t mainThreadAnswer = -1;
}  // namespace

bool IsProcessMainThread() {
  static const bool forkForgets = pthread_atfork(nullptr, nullptr, [] { mainThreadAnswer = -1; }) == 0;
  (void)forkForgets;
  if (mainThreadAnswer < 0) mainThreadAnswer = syscall(SYS_gettid) == getpid() ? 1 : 0;
  return mainThreadAnswer == 1;
}

}  // namespace device
