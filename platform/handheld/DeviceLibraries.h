// The entry points of the game display library (GX.dll) and the shell
// library (aygshell.dll), bound by name when the application object is built.
// A pointer is null when its library or its name is missing, and every user
// skips the call then.
#pragma once

#include "compat/wince/Windows.h"

struct DeviceLibraries {
  HMODULE gx = nullptr;
  HMODULE shell = nullptr;

  GXOpenDisplayProc openDisplay = nullptr;
  GXCloseDisplayProc closeDisplay = nullptr;
  GXBeginDrawProc beginDraw = nullptr;
  GXEndDrawProc endDraw = nullptr;
  GXOpenInputProc openInput = nullptr;
  GXCloseInputProc closeInput = nullptr;
  GXGetDisplayPropertiesProc displayProperties = nullptr;
  // Bound with the others and never called.
  GXSuspendProc suspend = nullptr;
  GXResumeProc resume = nullptr;
  GXSetViewportProc setViewport = nullptr;
  GXIsDisplayDRAMBufferProc isDisplayDramBuffer = nullptr;

  SHFullScreenProc fullScreen = nullptr;
  VibrateProc vibrate = nullptr;
  VibrateStopProc vibrateStop = nullptr;
  VibrateGetDeviceCapsProc vibrateCaps = nullptr;
};

extern DeviceLibraries gDeviceLibraries;

// Loads both libraries and binds their entry points, unless either library
// is already loaded.
void BindDeviceLibraries();
// Frees the loaded libraries and forgets every entry point.
void ReleaseDeviceLibraries();
