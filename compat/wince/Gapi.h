// The game display library (GX.dll). Its entry points are reached only
// through GetProcAddressW under their decorated export names, so only their
// pointer types are declared here.
#pragma once

#include "compat/wince/WinTypes.h"

// Pitches are in bytes and may be negative; the address GXBeginDraw returns
// is that of pixel (0, 0).
struct GXDisplayProperties {
  DWORD cxWidth;
  DWORD cyHeight;
  LONG cbxPitch;
  LONG cbyPitch;
  LONG cBPP;
  DWORD ffFormat;
};

inline constexpr DWORD GX_FULLSCREEN = 1;

using GXOpenDisplayProc = int (*)(HWND window, DWORD flags);
using GXCloseDisplayProc = int (*)();
using GXBeginDrawProc = void* (*)();
using GXEndDrawProc = int (*)();
using GXOpenInputProc = int (*)();
using GXCloseInputProc = int (*)();
using GXGetDisplayPropertiesProc = GXDisplayProperties (*)();
using GXSuspendProc = int (*)();
using GXResumeProc = int (*)();
using GXSetViewportProc = int (*)(DWORD top, DWORD height, DWORD reserved1, DWORD reserved2);
using GXIsDisplayDRAMBufferProc = BOOL (*)();
