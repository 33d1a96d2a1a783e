/*
 * Loads the game display library and the shell library into the one shared gDeviceLibraries record
 * and binds each entry point by name, so callers test a pointer for null rather than the library.
 * BindDeviceLibraries fills the record once; ReleaseDeviceLibraries frees both modules and resets
 * every field, after which binding can run again.
 */
#include "platform/handheld/DeviceLibraries.h"

DeviceLibraries gDeviceLibraries;

namespace {

template <typename Proc>
Proc Bind(HMODULE module, const char16_t* name) {
  // A null module gives a null pointer without a lookup, so a missing library leaves all of its
  // entry points null.
  return module != nullptr ? reinterpret_cast<Proc>(GetProcAddressW(module, name)) : nullptr;
}

}  // namespace

void BindDeviceLibraries() {
  DeviceLibraries& d = gDeviceLibraries;
  // Either handle being set means binding has already run; going on would load each library a
  // second time.
  if (d.gx != nullptr || d.shell != nullptr) return;

  // GX.dll exports C++ functions, so they are found by their decorated names.
  d.gx = LoadLibraryW(u"GX.dll");
  d.openDisplay = Bind<GXOpenDisplayProc>(d.gx, u"?GXOpenDisplay@@YAHPAUHWND__@@K@Z");
  d.closeDisplay = Bind<GXCloseDisplayProc>(d.gx, u"?GXCloseDisplay@@YAHXZ");
  d.beginDraw = Bind<GXBeginDrawProc>(d.gx, u"?GXBeginDraw@@YAPAXXZ");
  d.endDraw = Bind<GXEndDrawProc>(d.gx, u"?GXEndDraw@@YAHXZ");
  d.openInput = Bind<GXOpenInputProc>(d.gx, u"?GXOpenInput@@YAHXZ");
  d.closeInput = Bind<GXCloseInputProc>(d.gx, u"?GXCloseInput@@YAHXZ");
  d.displayProperties =
      Bind<GXGetDisplayPropertiesProc>(d.gx, u"?GXGetDisplayProperties@@YA?AUGXDisplayProperties@@XZ");
  d.suspend = Bind<GXSuspendProc>(d.gx, u"?GXSuspend@@YAHXZ");
  d.resume = Bind<GXResumeProc>(d.gx, u"?GXResume@@YAHXZ");
  d.setViewport = Bind<GXSetViewportProc>(d.gx, u"?GXSetViewport@@YAHKKKK@Z");
  d.isDisplayDramBuffer = Bind<GXIsDisplayDRAMBufferProc>(d.gx, u"?GXIsDisplayDRAMBuffer@@YAHXZ");

  d.shell = LoadLibraryW(u"aygshell.dll");
  d.fullScreen = Bind<SHFullScreenProc>(d.shell, u"SHFullScreen");
  d.vibrate = Bind<VibrateProc>(d.shell, u"Vibrate");
  d.vibrateStop = Bind<VibrateStopProc>(d.shell, u"VibrateStop");
  d.vibrateCaps = Bind<VibrateGetDeviceCapsProc>(d.shell, u"VibrateGetDeviceCaps");
}

void ReleaseDeviceLibraries() {
  DeviceLibraries& d = gDeviceLibraries;
  if (d.gx != nullptr) FreeLibrary(d.gx);
  if (d.shell != nullptr) FreeLibrary(d.shell);
  // Clearing after freeing leaves no pointer into an unloaded module, and the null handles let
  // BindDeviceLibraries bind again.
  d = DeviceLibraries{};
}
