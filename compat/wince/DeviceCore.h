// What every part of the emulated handheld shares: the one device lock and
// the device's thread identities.
#pragma once

#include <mutex>

#include "compat/wince/WinTypes.h"

namespace device {

// While a thread holds one of the device's own locks, a SuspendThread aimed
// at it takes effect only once it lets go, as a real kernel call finishes
// before its thread stops; otherwise the suspended thread would keep the
// lock from every other thread.
class SuspendDeferral {
 public:
  SuspendDeferral();
  ~SuspendDeferral();
  SuspendDeferral(const SuspendDeferral&) = delete;
  SuspendDeferral& operator=(const SuspendDeferral&) = delete;
};

template <typename Mutex>
class DeviceGuard {
 public:
  explicit DeviceGuard(Mutex& mutex) : lock_(mutex) {}

 private:
  SuspendDeferral deferral_;  // taken before the lock, given back after it
  std::lock_guard<Mutex> lock_;
};

// Guards all device state. It is never held while program code runs (window
// procedures, thread functions).
std::recursive_mutex& DeviceMutex();
using DeviceLock = DeviceGuard<std::recursive_mutex>;

// The calling thread's device thread id, given on first use.
DWORD ThisThreadId();
// Gives out a new thread id with its message queue, for a thread not yet running.
DWORD NewThreadId();
void AdoptThreadId(DWORD id);
bool IsProcessMainThread();

}  // namespace device
