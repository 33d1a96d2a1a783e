// GX.dll: the display opened full screen over the frame memory, and the
// key input switch.
#include "compat/wince/Exports.h"
#include "compat/wince/FrameMemory.h"
#include "compat/wince/Gapi.h"
#include "compat/wince/Journal.h"
#include "compat/wince/Profile.h"

namespace device {

namespace {

int GxOpenDisplay(HWND window, DWORD flags) {
  bool opens = TheProfile().gapi != GapiMode::Failing;
  if (opens) EnsureFrameMemory();
  JournalCall("GXOpenDisplay", HexPointer(window) + ", " + Dec(flags), opens ? "1" : "0");
  return opens;
}

int GxCloseDisplay() {
  JournalCall("GXCloseDisplay", "", "1");
  return 1;
}

GXDisplayProperties GxGetDisplayProperties() {
  FrameView v = EnsureFrameMemory();
  GXDisplayProperties properties{static_cast<DWORD>(v.width), static_cast<DWORD>(v.height), v.xPitch, v.yPitch,
                                 v.bpp, 0};
  JournalCall("GXGetDisplayProperties", "",
              Dec(v.width) + "x" + Dec(v.height) + " pitch " + Dec(v.xPitch) + " " + Dec(v.yPitch) + " bpp " +
                  Dec(v.bpp));
  return properties;
}

void* GxBeginDraw() {
  void* frame = TheProfile().gapi == GapiMode::NullDraw ? nullptr : EnsureFrameMemory().origin;
  JournalCall("GXBeginDraw", "", HexPointer(frame));
  return frame;
}

int GxEndDraw() {
  JournalCall("GXEndDraw", "", "1");
  FrameFlipped();
  return 1;
}

int GxOpenInput() {
  JournalCall("GXOpenInput", "", "1");
  return 1;
}

int GxCloseInput() {
  JournalCall("GXCloseInput", "", "1");
  return 1;
}

// Bound by the program but never called: each call is journalled so a test
// can see that none happened.
int GxSuspend() {
  JournalCall("GXSuspend", "", "1");
  return 1;
}

int GxResume() {
  JournalCall("GXResume", "", "1");
  return 1;
}

int GxSetViewport(DWORD top, DWORD height, DWORD, DWORD) {
  JournalCall("GXSetViewport", Dec(top) + ", " + Dec(height), "1");
  return 1;
}

BOOL GxIsDisplayDRAMBuffer() {
  JournalCall("GXIsDisplayDRAMBuffer", "", "0");
  return FALSE;
}

// The pointer types the program casts these entries to must match them.
static_assert(std::is_same_v<decltype(&GxOpenDisplay), GXOpenDisplayProc>);
static_assert(std::is_same_v<decltype(&GxGetDisplayProperties), GXGetDisplayPropertiesProc>);
static_assert(std::is_same_v<decltype(&GxBeginDraw), GXBeginDrawProc>);
static_assert(std::is_same_v<decltype(&GxSetViewport), GXSetViewportProc>);

}  // namespace

std::span<const Export> GxExports() {
  // Built on first use: the program binds entry points from its own static
  // constructors, which may run before this file's.
  static const Export table[] = {
      {u"?GXOpenDisplay@@YAHPAUHWND__@@K@Z", AsFarProc(GxOpenDisplay)},
      {u"?GXCloseDisplay@@YAHXZ", AsFarProc(GxCloseDisplay)},
      {u"?GXBeginDraw@@YAPAXXZ", AsFarProc(GxBeginDraw)},
      {u"?GXEndDraw@@YAHXZ", AsFarProc(GxEndDraw)},
      {u"?GXOpenInput@@YAHXZ", AsFarProc(GxOpenInput)},
      {u"?GXCloseInput@@YAHXZ", AsFarProc(GxCloseInput)},
      {u"?GXGetDisplayProperties@@YA?AUGXDisplayProperties@@XZ", AsFarProc(GxGetDisplayProperties)},
      {u"?GXSuspend@@YAHXZ", AsFarProc(GxSuspend)},
      {u"?GXResume@@YAHXZ", AsFarProc(GxResume)},
      {u"?GXSetViewport@@YAHKKKK@Z", AsFarProc(GxSetViewport)},
      {u"?GXIsDisplayDRAMBuffer@@YAHXZ", AsFarProc(GxIsDisplayDRAMBuffer)},
  };
  return table;
}

}  // namespace device
