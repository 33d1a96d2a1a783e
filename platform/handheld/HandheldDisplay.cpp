#include "platform/handheld/HandheldDisplay.h"

#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <new>

#include "compat/softgl/SoftGl.h"
#include "platform/handheld/DeviceLibraries.h"
#include "runtime/core/ErrorLog.h"

HandheldDisplay gDisplay;

namespace {

// Units of the OEM text that name the fixed-address device family.
constexpr int kOemTextUnits = 100;
constexpr int kFixedAddressMarkAt = 12;

void LogNumber(int32_t value) { WriteErrorLogNumber(static_cast<Number>(value)); }

bool SizeMatches(int32_t w, int32_t h, int32_t requestedWidth, int32_t requestedHeight) {
  return (w == requestedWidth && h == requestedHeight) || (w == requestedHeight && h == requestedWidth);
}

}  // namespace

HandheldDisplay::HandheldDisplay() : blend(BlendCopy) {}

void HandheldDisplay::SetAlphaMode(int16_t level) {
  alphaLevel = level;
  blend = level == 0 ? BlendCopy : level > 0 ? BlendAdd : BlendMix;
}

bool IsFixedAddressDevice(BOOL requestSucceeded, const WCHAR* oemText, int units) {
  if (!requestSucceeded || units < kFixedAddressMarkAt + 3) return false;
  for (int i = 0; i < kFixedAddressMarkAt; ++i)
    if (oemText[i] == 0) return false;
  return oemText[kFixedAddressMarkAt] == u'H' && oemText[kFixedAddressMarkAt + 1] == u'3' &&
         oemText[kFixedAddressMarkAt + 2] == u'8';
}

void HandheldDisplay::Open(HWND window_, int16_t requestedWidth, int16_t requestedHeight, uint8_t landscape_) {
  window = window_;
  landscape = landscape_;
  width = requestedWidth;
  height = requestedHeight;
  requestedPixels = static_cast<int32_t>(requestedWidth) * requestedHeight;
  originX = 0;
  originY = 0;
  clipWidth = width;
  clipHeight = height;
  rawFrame = nullptr;
  gapiOpen = 0;

  // The escape fills fewer bytes than the host record holds, and nothing at
  // all when it fails: start from zeros.
  RawFrameBufferInfo raw{};
  HDC dc = GetDC(nullptr);
  ExtEscape(dc, GETRAWFRAMEBUFFER, 0, nullptr, sizeof raw, reinterpret_cast<char*>(&raw));
  ReleaseDC(nullptr, dc);
  if (raw.pFramePointer != nullptr) {
    xPitch = raw.cxStride;
    yPitch = raw.cyStride;
    width = raw.cxPixels;
    height = raw.cyPixels;
    bitsPerPixel = raw.wBPP;
  }
  if (raw.pFramePointer != nullptr && SizeMatches(raw.cxPixels, raw.cyPixels, requestedWidth, requestedHeight)) {
    WriteErrorLog("Using GETRAWFRAMEBUFFER");
    rawFrame = static_cast<uint8_t*>(raw.pFramePointer);
  } else {
    const DeviceLibraries& gx = gDeviceLibraries;
    if (gx.openDisplay == nullptr || gx.openDisplay(window, GX_FULLSCREEN) == 0) {
      WriteErrorLog("Cannot open Display!?");
      return;
    }
    gapiOpen = 1;
    WriteErrorLog("Using GAPI");
    GXDisplayProperties p{};
    if (gx.displayProperties != nullptr) p = gx.displayProperties();
    bitsPerPixel = static_cast<int16_t>(p.cBPP);
    if (bitsPerPixel == 8) MakePalette();
    xPitch = p.cbxPitch;
    yPitch = p.cbyPitch;
    width = static_cast<int32_t>(p.cxWidth);
    height = static_cast<int32_t>(p.cyHeight);
  }
  deviceWidth = width;
  deviceHeight = height;

  // The logical screen lies in the requested orientation.
  if (requestedWidth > requestedHeight) {
    const int32_t w = width;
    width = height;
    height = w;
  }
  // The clip was set from the requested size; the back buffer has the final
  // one, and the 2D renderer must never reach past it.
  clipWidth = width;
  clipHeight = height;

  WriteErrorLog("Screen W,H,BPP");
  LogNumber(width);
  LogNumber(height);
  LogNumber(bitsPerPixel);
  WriteErrorLog("Pitch X,Y");
  LogNumber(xPitch);
  LogNumber(yPitch);

  // Zeroed, so that the first frame shows black around whatever is drawn.
  if (width > 0 && height > 0)
    backBuffer = new (std::nothrow) uint16_t[static_cast<size_t>(width) * static_cast<size_t>(height)]();

  // A failed or short answer must not leave a stray "H38" in the buffer.
  WCHAR oem[kOemTextUnits] = {};
  const BOOL gotOem = SystemParametersInfoW(SPI_GETOEMINFO, sizeof oem, oem, 0);
  oem[kOemTextUnits - 1] = 0;
  fixedAddress = IsFixedAddressDevice(gotOem, oem, kOemTextUnits) ? 1 : 0;

  if (backBuffer != nullptr) CreateSoftwareGlContext(width, height, backBuffer);
}

void HandheldDisplay::Close() {
  DestroySoftwareGlContext();
  delete[] backBuffer;
  backBuffer = nullptr;
  if (gapiOpen && gDeviceLibraries.closeDisplay != nullptr) gDeviceLibraries.closeDisplay();
  gapiOpen = 0;
}

void HandheldDisplay::MakePalette() {
  // Index bits 5-6 are red, 2-4 green, 0-1 blue; bit 7 is ignored.
  constexpr int kEntries = 256;
  alignas(LOGPALETTE) unsigned char record[sizeof(LOGPALETTE) + (kEntries - 1) * sizeof(PALETTEENTRY)] = {};
  auto* logical = reinterpret_cast<LOGPALETTE*>(record);
  logical->palVersion = 0x300;
  logical->palNumEntries = kEntries;
  for (int i = 0; i < kEntries; ++i) {
    logical->palPalEntry[i].peRed = static_cast<BYTE>((i & 0x60) << 1);
    logical->palPalEntry[i].peGreen = static_cast<BYTE>((i & 0x1C) << 3);
    logical->palPalEntry[i].peBlue = static_cast<BYTE>((i & 3) << 6);
    logical->palPalEntry[i].peFlags = 0;
  }
  palette = CreatePalette(logical);
  HDC dc = GetDC(nullptr);
  SelectPalette(dc, palette, FALSE);
  RealizePalette(dc);
  ReleaseDC(nullptr, dc);
}

void HandheldDisplay::Clear() {
  if (backBuffer == nullptr) return;
  softgl::PrepareCpuDrawing();
  // Whole 32-bit words: an odd pixel count keeps its last pixel.
  const size_t words = static_cast<size_t>(width) * static_cast<size_t>(height) / 2;
  memset(backBuffer, 0, words * sizeof(uint32_t));
}

void HandheldDisplay::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour) {
  if (backBuffer == nullptr) return;
  softgl::PrepareCpuDrawing();
  // 64-bit steps: the ends may lie anywhere in the 32-bit range, and so
  // may they once the origin is added.
  const int64_t dx = llabs(static_cast<int64_t>(x2) - x1);
  const int64_t dy = llabs(static_cast<int64_t>(y2) - y1);
  const bool xMajor = dy < dx;
  // Along the major axis the line takes one step per pixel; along the minor
  // axis it steps when the error term is positive (a tie takes no step).
  const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  const int64_t majorStart = int64_t{xMajor ? x1 : y1} + (xMajor ? originX : originY);
  const int64_t minorStart = int64_t{xMajor ? y1 : x1} + (xMajor ? originY : originX);
  const int64_t majorEnd = int64_t{xMajor ? x2 : y2} + (xMajor ? originX : originY);
  const int64_t minorEnd = int64_t{xMajor ? y2 : x2} + (xMajor ? originY : originX);
  const int64_t majorSign = majorEnd > majorStart ? 1 : majorEnd < majorStart ? -1 : 0;
  const int64_t minorSign = minorEnd > minorStart ? 1 : minorEnd < minorStart ? -1 : 0;
  const int64_t majorLimit = xMajor ? width : height, minorLimit = xMajor ? height : width;

  // Only the steps whose major coordinate lies on the screen are walked: a
  // line reaching far off the screen starts where it comes into view.
  int64_t first = 0, last = major;
  if (majorSign > 0) {
    first = std::max(first, -majorStart);
    last = std::min(last, majorLimit - 1 - majorStart);
  } else if (majorSign < 0) {
    first = std::max(first, majorStart - (majorLimit - 1));
    last = std::min(last, majorStart);
  } else if (majorStart < 0 || majorStart >= majorLimit) {
    return;
  }
  if (first > last) return;

  // Minor steps taken before step `first`: ceil((2 first minor - major) /
  // (2 major)); 128-bit, since the product can pass 64 bits.
  int64_t steps = 0;
  if (major > 0) {
    const __int128 numerator = static_cast<__int128>(2) * first * minor - major;
    const __int128 denominator = static_cast<__int128>(2) * major;
    steps = static_cast<int64_t>(numerator >= 0 ? (numerator + denominator - 1) / denominator
                                                 : numerator / denominator);
  }
  int64_t error = 2 * minor - major + static_cast<int64_t>(static_cast<__int128>(2) * first * minor -
                                                           static_cast<__int128>(2) * major * steps);
  int64_t along = majorStart + first * majorSign;
  int64_t across = minorStart + steps * minorSign;
  for (int64_t k = first; k <= last; ++k) {
    if (across >= 0 && across < minorLimit) {
      uint16_t& pixel = xMajor ? backBuffer[across * width + along] : backBuffer[along * width + across];
      pixel = blend(pixel, colour);
    }
    if (error > 0) {
      across += minorSign;
      error += 2 * minor - 2 * major;
    } else {
      error += 2 * minor;
    }
    along += majorSign;
  }
}

void HandheldDisplay::Flip() {
  if (backBuffer != nullptr) {
    softgl::PrepareCpuDrawing();
    BlitBackBufferFast(backBuffer, landscape);
  }
  // A blend mode lasts until the end of the frame in which it was set.
  blend = BlendCopy;
  alphaLevel = 0;
}
