// The entry points each of the device's libraries exports by name.
#pragma once

#include <span>
#include <string_view>

#include "compat/wince/WinTypes.h"

namespace device {

struct Export {
  std::u16string_view name;
  FARPROC entry;
};

template <typename Function>
FARPROC AsFarProc(Function* function) {
  return reinterpret_cast<FARPROC>(function);
}

std::span<const Export> GxExports();        // GX.dll
std::span<const Export> ShellExports();     // aygshell.dll
std::span<const Export> CoreExports();      // coredll.dll
std::span<const Export> IpHelperExports();  // iphlpapi.dll

}  // namespace device
