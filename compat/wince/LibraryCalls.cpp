// Loading the device's libraries by name and finding their entry points.
#include <array>
#include <cctype>

#include "compat/wince/DeviceCore.h"
#include "compat/wince/Exports.h"
#include "compat/wince/Journal.h"
#include "compat/wince/Profile.h"
#include "compat/wince/TextUnits.h"
#include "compat/wince/WinKernel.h"

namespace device {

namespace {

// Each library answers a fixed handle. The loads field counts LoadLibraryW calls not yet matched
// by FreeLibrary, and a handle resolves only while loads is above zero.
struct Library {
  std::u16string_view name;
  std::span<const Export> (*exports)();
  uintptr_t handle;
  int loads;
};

std::array<Library, 4>& Libraries() {
  static auto& libraries = *new std::array<Library, 4>{{
      {u"GX.dll", GxExports, 0x7100000, 0},
      {u"aygshell.dll", ShellExports, 0x7200000, 0},
      {u"coredll.dll", CoreExports, 0x7300000, 0},
      {u"iphlpapi.dll", IpHelperExports, 0x7400000, 0},
  }};
  return libraries;
}

bool Missing(const Library& library) {
  const Profile& p = TheProfile();
  // GX.dll is absent whenever the profile turns GAPI off, on top of any library the profile lists
  // as missing.
  if (library.name == u"GX.dll" && p.gapi == GapiMode::Off) return true;
  std::string lower = Narrow(library.name);
  // Lower-cased because missingLibraries holds lower-case names.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return p.missingLibraries.count(lower) > 0;
}

// A library name may carry a folder ("\Windows\coredll.dll").
std::u16string_view FileNamePart(std::u16string_view name) {
  size_t cut = name.find_last_of(u"\\/");
  // E.g. "\Windows\coredll.dll" gives "coredll.dll"; a name with no folder is returned whole.
  return cut == std::u16string_view::npos ? name : name.substr(cut + 1);
}

Library* ByHandle(HMODULE module) {
  for (Library& library : Libraries())
    if (library.handle == reinterpret_cast<uintptr_t>(module) && library.loads > 0) return &library;
  return nullptr;
}

}  // namespace

void ResetLibraries() {
  DeviceLock lock(DeviceMutex());
  for (Library& library : Libraries()) library.loads = 0;
}

}  // namespace device

using namespace device;

HMODULE LoadLibraryW(LPCWSTR name) {
  DeviceLock lock(DeviceMutex());
  HMODULE module = nullptr;
  for (Library& library : Libraries()) {
    // Only the file name is compared, ignoring case, so "\Windows\COREDLL.DLL" loads coredll.dll.
    // A library the profile marks missing is skipped, which leaves the handle null.
    if (!EqualIgnoringCase(FileNamePart(WideView(name)), library.name) || Missing(library)) continue;
    ++library.loads;
    module = reinterpret_cast<HMODULE>(library.handle);
  }
  JournalCall("LoadLibraryW", Quote(name), HexPointer(module));
  return module;
}

FARPROC GetProcAddressW(HMODULE module, LPCWSTR name) {
  DeviceLock lock(DeviceMutex());
  FARPROC entry = nullptr;
  Library* library = ByHandle(module);
  std::u16string_view wanted = WideView(name);
  // An export named in missingExports is refused for every library. Otherwise the last export with
  // a matching name wins.
  if (library && !TheProfile().missingExports.count(Narrow(wanted))) {
    for (const Export& e : library->exports())
      if (e.name == wanted) entry = e.entry;
  }
  JournalCall("GetProcAddressW", HexPointer(module) + ", " + Quote(name), entry ? "found" : "NULL");
  return entry;
}

BOOL FreeLibrary(HMODULE module) {
  DeviceLock lock(DeviceMutex());
  // An unknown handle, or one already freed as often as it was loaded, is ignored; TRUE is
  // answered either way.
  if (Library* library = ByHandle(module)) --library->loads;
  JournalCall("FreeLibrary", HexPointer(module), "1");
  return TRUE;
}
