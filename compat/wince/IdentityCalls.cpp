// coredll.dll's by-name entries (shell key release, the device identity
// request) and iphlpapi.dll's adapter list.
#include <algorithm>
#include <cstring>

#include "compat/wince/Exports.h"
#include "compat/wince/IpHelper.h"
#include "compat/wince/Journal.h"
#include "compat/wince/Profile.h"
#include "compat/wince/WinKernel.h"

namespace device {

namespace {

BOOL UnregisterShellKey(UINT modifiers, UINT virtualKey) {
  JournalCall("UnregisterFunc1", Dec(modifiers) + ", " + Hex(virtualKey), "1");
  return TRUE;
}

BOOL KernelIoControlCall(DWORD code, LPVOID, DWORD inSize, LPVOID out, DWORD outSize, LPDWORD returned) {
  const Profile& p = TheProfile();
  bool sizeAccepted = p.deviceIdSizes.empty() ? outSize >= p.deviceId.size() : p.deviceIdSizes.count(outSize) > 0;
  size_t count = std::min<size_t>(p.deviceId.size(), outSize);
  bool ok = code == IOCTL_HAL_GET_DEVICEID && out && !p.deviceId.empty() && sizeAccepted;
  if (ok) {
    std::memcpy(out, p.deviceId.data(), count);
    if (returned) *returned = static_cast<DWORD>(count);
  }
  JournalCall("KernelIoControl", Hex(code) + ", " + Dec(inSize) + ", " + Dec(outSize), ok ? "1" : "0");
  return ok;
}

DWORD AdaptersInfo(IP_ADAPTER_INFO* adapters, ULONG* size) {
  const Profile& p = TheProfile();
  DWORD result;
  ULONG needed = static_cast<ULONG>(p.adapters.size() * sizeof(IP_ADAPTER_INFO));
  if (!size) {
    result = 87;  // invalid parameter
  } else if (p.adaptersError) {
    result = p.adaptersError;
  } else if (p.adapters.empty()) {
    result = ERROR_NO_DATA;
  } else if (!adapters || *size < needed) {
    *size = needed;
    result = ERROR_BUFFER_OVERFLOW;
  } else {
    std::memset(static_cast<void*>(adapters), 0, needed);
    for (size_t i = 0; i < p.adapters.size(); ++i) {
      IP_ADAPTER_INFO& record = adapters[i];
      record.Next = i + 1 < p.adapters.size() ? &adapters[i + 1] : nullptr;
      record.Index = static_cast<DWORD>(i + 1);
      record.AddressLength = static_cast<UINT>(p.adapters[i].size());
      std::copy(p.adapters[i].begin(), p.adapters[i].end(), record.Address);
    }
    result = ERROR_SUCCESS;
  }
  JournalCall("GetAdaptersInfo", HexPointer(adapters) + ", " + (size ? Dec(*size) : "NULL"), Dec(result));
  return result;
}

static_assert(std::is_same_v<decltype(&UnregisterShellKey), UnregisterFunc1Proc>);
static_assert(std::is_same_v<decltype(&KernelIoControlCall), KernelIoControlProc>);
static_assert(std::is_same_v<decltype(&AdaptersInfo), GetAdaptersInfoProc>);

}  // namespace

std::span<const Export> CoreExports() {
  // Built on first use: the program binds entry points from its own static
  // constructors, which may run before this file's.
  static const Export table[] = {
      {u"UnregisterFunc1", AsFarProc(UnregisterShellKey)},
      {u"KernelIoControl", AsFarProc(KernelIoControlCall)},
  };
  return table;
}

std::span<const Export> IpHelperExports() {
  // Built on first use: the program binds entry points from its own static
  // constructors, which may run before this file's.
  static const Export table[] = {
      {u"GetAdaptersInfo", AsFarProc(AdaptersInfo)},
  };
  return table;
}

}  // namespace device
