// Kernel objects behind HANDLEs: files, events and threads. Handle values
// are never reused, so a closed handle stays dead and calls on it fail.
#pragma once

#include <memory>

#include "compat/wince/WinTypes.h"

namespace device {

struct KernelObject {
  virtual ~KernelObject() = default;
  // Waits up to `milliseconds` of real time for the object to be signalled.
  virtual bool Wait(DWORD milliseconds) = 0;
};

HANDLE AddHandle(std::shared_ptr<KernelObject> object);
// The object behind a live handle, if it is of kind T.
template <typename T>
std::shared_ptr<T> HandleObject(HANDLE handle);
std::shared_ptr<KernelObject> AnyHandleObject(HANDLE handle);
bool RemoveHandle(HANDLE handle);

template <typename T>
std::shared_ptr<T> HandleObject(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(AnyHandleObject(handle));
}

}  // namespace device
