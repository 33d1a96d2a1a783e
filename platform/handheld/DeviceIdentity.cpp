#include "platform/handheld/DeviceIdentity.h"

#include <memory>

#include "compat/wince/Windows.h"

namespace {

// The device asks with a 7488-byte buffer, which holds 11 of its 640-byte
// adapter records. Host records are larger, so the buffer is sized in
// records: the same adapter lists fit, and a twelfth still overflows it.
constexpr size_t kAdapterRecords = 7488 / 640;

// The first five address bytes folded into 32 bits: the first one shifts
// out, leaving bytes 1 to 4, most significant first.
uint32_t AdapterValue(const IP_ADAPTER_INFO& adapter) {
  uint32_t value = 0;
  for (int i = 0; i < 5; ++i) value = value * 256 + adapter.Address[i];
  return value;
}

}  // namespace

uint32_t CachedDeviceId = 0;

uint32_t DeviceIdFromAdapters() {
  if (CachedDeviceId != 0) return CachedDeviceId;
  HMODULE library = LoadLibraryW(u"iphlpapi.dll");
  if (library == nullptr) return kFallbackDeviceId;

  const auto getAdaptersInfo = reinterpret_cast<GetAdaptersInfoProc>(GetProcAddressW(library, u"GetAdaptersInfo"));
  const std::unique_ptr<IP_ADAPTER_INFO[]> adapters(new IP_ADAPTER_INFO[kAdapterRecords]());
  DWORD result = ERROR_NO_DATA;
  if (getAdaptersInfo != nullptr) {
    ULONG size = static_cast<ULONG>(kAdapterRecords * sizeof(IP_ADAPTER_INFO));
    result = getAdaptersInfo(adapters.get(), &size);
  }
  FreeLibrary(library);
  if (getAdaptersInfo == nullptr || result != ERROR_SUCCESS) {
    CachedDeviceId = kFallbackDeviceId;
    return CachedDeviceId;
  }

  uint32_t largest = 0;
  for (const IP_ADAPTER_INFO* adapter = adapters.get(); adapter != nullptr; adapter = adapter->Next) {
    const uint32_t value = AdapterValue(*adapter);
    if (value > largest) largest = value;
  }
  CachedDeviceId = largest ^ kDeviceIdMix;
  return CachedDeviceId;
}

Number DeviceIdNumber() { return static_cast<Number>(DeviceIdFromAdapters()); }
