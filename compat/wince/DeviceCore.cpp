#include "compat/wince/DeviceCore.h"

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

bool IsProcessMainThread() { return syscall(SYS_gettid) == getpid(); }

}  // namespace device
