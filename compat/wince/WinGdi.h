// Screen device context, the raw frame buffer escape, palettes and stock
// objects of the emulated handheld.
#pragma once

#include "compat/wince/WinTypes.h"

HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HGDIOBJ GetStockObject(int object);
inline constexpr int WHITE_BRUSH = 0;

// The raw frame buffer escape fills this record; the strides are in bytes
// and may be negative, and `pFramePointer` addresses pixel (0, 0).
struct RawFrameBufferInfo {
  WORD wFormat;
  WORD wBPP;
  void* pFramePointer;
  int cxStride;
  int cyStride;
  int cxPixels;
  int cyPixels;
};
int ExtEscape(HDC dc, int escape, int inSize, const char* in, int outSize, char* out);
inline constexpr int GETRAWFRAMEBUFFER = 0x00020001;
inline constexpr WORD FORMAT_565 = 1;

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};
// A palette record with its entries following it in the same allocation.
struct LOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
};
HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC dc);
BOOL DeleteObject(HGDIOBJ object);
