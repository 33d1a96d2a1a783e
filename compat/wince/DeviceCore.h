// What every part of the emulated handheld shares: the one device lock and
// the device's thread identities.
#pragma once

#include <mutex>

#include "compat/wince/WinTypes.h"

namespace device {

// Guards all device state. It is never held while program code runs (window
// procedures, thread functions).
std::recursive_mutex& DeviceMutex();
using DeviceLock = std::lock_guard<std::recursive_mutex>;

// The calling thread's device thread id, given on first use.
DWORD ThisThreadId();
// Gives out a new thread id with its message queue, for a thread not yet running.
DWORD NewThreadId();
void AdoptThreadId(DWORD id);
bool IsProcessMainThread();

}  // namespace device
