#include "compat/wince/Handles.h"

#include <map>

#include "compat/wince/DeviceCore.h"
#include "compat/wince/Journal.h"
#include "compat/wince/WinKernel.h"

namespace device {

namespace {

struct HandleTable {
  std::map<uintptr_t, std::shared_ptr<KernelObject>> objects;
  uintptr_t next = 0x20000;
};

HandleTable& Table() {
  static HandleTable& table = *new HandleTable;
  return table;
}

}  // namespace

HANDLE AddHandle(std::shared_ptr<KernelObject> object) {
  DeviceLock lock(DeviceMutex());
  uintptr_t value = Table().next;
  Table().next += 8;
  Table().objects[value] = std::move(object);
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> AnyHandleObject(HANDLE handle) {
  DeviceLock lock(DeviceMutex());
  auto it = Table().objects.find(reinterpret_cast<uintptr_t>(handle));
  return it == Table().objects.end() ? nullptr : it->second;
}

bool RemoveHandle(HANDLE handle) {
  DeviceLock lock(DeviceMutex());
  return Table().objects.erase(reinterpret_cast<uintptr_t>(handle)) > 0;
}

}  // namespace device

using namespace device;

BOOL CloseHandle(HANDLE object) {
  bool closed = RemoveHandle(object);
  JournalCall("CloseHandle", HexPointer(object), closed ? "1" : "0");
  return closed;
}
