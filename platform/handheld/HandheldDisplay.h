// The handheld's one screen record: the frame memory it found (raw frame
// buffer or GAPI), the RGB565 back buffer everything is drawn into, the
// pixel blend of the current alpha mode, and the copy of the back buffer to
// the screen once a frame. The software GL context draws into the same back
// buffer, so 2D and 3D output share it.
#pragma once

#include <cstdint>

#include "compat/wince/Windows.h"

// new pixel = blend(destination pixel, source pixel), RGB565.
using PixelBlend = uint16_t (*)(uint16_t destination, uint16_t source);

struct HandheldDisplay {
  HWND window = nullptr;
  uint8_t landscape = 1;  // the program asked for a screen wider than tall
  int16_t alphaLevel = 0;
  uint8_t* rawFrame = nullptr;  // frame memory of the raw frame buffer; null with GAPI
  HPALETTE palette = nullptr;   // 8-bit screens only
  int32_t xPitch = 0;           // bytes between pixels along a device row
  int32_t yPitch = 0;           // bytes between device rows
  int32_t bitsPerPixel = 0;
  // The logical screen: the device turned to the requested orientation. The
  // back buffer has exactly this size.
  int32_t width = 0;
  int32_t height = 0;
  // Offset and clip of the 2D renderer.
  int32_t originX = 0;
  int32_t originY = 0;
  int32_t clipWidth = 0;
  int32_t clipHeight = 0;
  int32_t requestedPixels = 0;
  uint16_t* backBuffer = nullptr;  // width x height pixels, rows top to bottom
  uint8_t fixedAddress = 0;        // the device family written at a fixed address
  PixelBlend blend;
  // The frame memory's own size in device orientation, and whether it was
  // reached through GAPI (which must be closed again).
  int32_t deviceWidth = 0;
  int32_t deviceHeight = 0;
  uint8_t gapiOpen = 0;

  HandheldDisplay();

  void Open(HWND window, int16_t requestedWidth, int16_t requestedHeight, uint8_t landscape);
  void Close();
  void SetAlphaMode(int16_t level);
  void MakePalette();
  void Clear();
  void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour);
  void Flip();
};

extern HandheldDisplay gDisplay;

// The three blends of the alpha modes: copy (level 0), add (level > 0) and
// mix (level < 0); add and mix read the display's alpha level.
uint16_t BlendCopy(uint16_t destination, uint16_t source);
uint16_t BlendAdd(uint16_t destination, uint16_t source);
uint16_t BlendMix(uint16_t destination, uint16_t source);

// The 240 x 320 copy (other sizes go to the general one) and the general
// copy of the back buffer to the frame memory.
void BlitBackBufferFast(const uint16_t* backBuffer, uint8_t landscape);
void BlitBackBufferClipped(const uint16_t* backBuffer, uint8_t landscape, int32_t width);

// The device family whose frame memory sits at a fixed address is known by
// "H38" at units 12 to 14 of its OEM text. False when the request failed or
// the text ends before those units.
bool IsFixedAddressDevice(BOOL requestSucceeded, const WCHAR* oemText, int units);

// The software GL context over the back buffer; both answer 1.
int CreateSoftwareGlContext(int32_t width, int32_t height, uint16_t* frameBuffer);
int DestroySoftwareGlContext();
