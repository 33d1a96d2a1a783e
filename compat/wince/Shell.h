// The shell library (aygshell.dll): full screen and vibration. Its entry
// points are reached only through GetProcAddressW.
#pragma once

#include "compat/wince/WinTypes.h"

inline constexpr DWORD SHFS_SHOWTASKBAR = 0x01;
inline constexpr DWORD SHFS_HIDETASKBAR = 0x02;
inline constexpr DWORD SHFS_SHOWSIPBUTTON = 0x04;
inline constexpr DWORD SHFS_HIDESIPBUTTON = 0x08;
inline constexpr DWORD SHFS_SHOWSTARTICON = 0x10;
inline constexpr DWORD SHFS_HIDESTARTICON = 0x20;

struct VIBRATENOTE {
  WORD wDuration;
  BYTE bAmplitude;
  BYTE bFrequency;
};
inline constexpr int VDC_AMPLITUDE = 0;
inline constexpr int VDC_FREQUENCY = 1;

using SHFullScreenProc = BOOL (*)(HWND window, DWORD state);
using VibrateProc = HRESULT (*)(DWORD noteCount, const VIBRATENOTE* notes, BOOL repeat, DWORD timeout);
using VibrateStopProc = HRESULT (*)();
using VibrateGetDeviceCapsProc = int (*)(int capability);
