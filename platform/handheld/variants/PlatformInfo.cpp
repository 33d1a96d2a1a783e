/*
 * Answers the handheld's platform query. The question is upper-cased, then matched exactly against
 * "ID", "DEVICE" and "TIME"; an empty question answers "WINCE" and any other answers "NO_DATA".
 * The identity comes from KernelIoControl, looked up at run time in coredll.dll. The device kind
 * comes from the system's platform-type text, and the time from the local clock.
 */
#include "platform/handheld/variants/PlatformInfo.h"

#include <cstdio>
#include <cstring>

#include "compat/wince/Windows.h"
#include "runtime/values/StringCommands.h"

namespace {

constexpr const char* kUnknownIdentity = "FA17ED";
// The identity request is tried with a large buffer, then with the 16 bytes
// some devices insist on.
constexpr DWORD kIdentitySizes[] = {512, 16};
constexpr UINT kPlatformTypeBytes = 512;

StringValue DeviceIdentity() {
  HMODULE core = LoadLibraryW(u"coredll.dll");
  if (core == nullptr) return StringValue(kUnknownIdentity);
  StringValue answer(kUnknownIdentity);
  auto request = reinterpret_cast<KernelIoControlProc>(GetProcAddressW(core, u"KernelIoControl"));
  if (request != nullptr) {
    uint8_t identity[512] = {};
    // The sizes are tried in order, and the first request that succeeds gives the answer. If both
    // fail, the identity stays kUnknownIdentity.
    for (DWORD size : kIdentitySizes) {
      DWORD returned = 0;
      if (!request(IOCTL_HAL_GET_DEVICEID, nullptr, 0, identity, size, &returned)) continue;
      // The count is the device's word: never read past what was given.
      answer = BytesToHex(identity, static_cast<int32_t>(returned < size ? returned : size));
      break;
    }
  }
  FreeLibrary(core);
  return answer;
}

StringValue DeviceKind() {
  WCHAR wide[kPlatformTypeBytes / sizeof(WCHAR)] = {};
  if (!SystemParametersInfoW(SPI_GETPLATFORMTYPE, kPlatformTypeBytes, wide, 0)) return StringValue("WINCE");
  // The answer may fill the buffer without a terminator.
  char type[sizeof wide / sizeof(WCHAR)];
  size_t i = 0;
  // Keeps each unit's low byte and stops at the terminator or one short of the end, so type is
  // always terminated.
  for (; i + 1 < sizeof type && wide[i] != 0; ++i) type[i] = static_cast<char>(wide[i] & 0xFF);
  type[i] = 0;
  if (strcmp(type, "Smartphone") == 0) return StringValue("SMARTPHONE");
  if (strcmp(type, "PocketPC") == 0) return StringValue("POCKETPC");
  return StringValue("WINCE");
}

StringValue LocalTimeText() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  char text[48];
  snprintf(text, sizeof text, "%d-%d-%d %d:%d:%d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
  return StringValue(text);
}

}  // namespace

StringValue QueryPlatform(StringValue& question) {
  // The caller's question is replaced by its upper-cased form, so the matching ignores case.
  question = UpperCase(question);
  const char* q = question.CStr();
  if (q[0] == 0) return StringValue("WINCE");
  if (strcmp(q, "ID") == 0) return DeviceIdentity();
  if (strcmp(q, "DEVICE") == 0) return DeviceKind();
  if (strcmp(q, "TIME") == 0) return LocalTimeText();
  return StringValue("NO_DATA");
}

Number RunShellCommand(const StringValue& /*command*/) { return 0; }
