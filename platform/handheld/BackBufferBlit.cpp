// The copy of the back buffer to the screen's frame memory, once a frame.
//
// The fast copy serves the panels it was written for: a 240 x 320 panel at
// 16 bits (straight, or turned a quarter for a landscape program), a grey
// panel at 4 bits with 240 rows of 160 bytes showing a portrait program
// turned, and the fixed-address device family. Every other screen takes the general copy,
// pixel by pixel, kept inside the device's own rows and columns.
#include <cstring>

#include "platform/handheld/DeviceLibraries.h"
#include "platform/handheld/HandheldDisplay.h"

namespace {

constexpr int32_t kShortSide = 240;
constexpr int32_t kLongSide = 320;
constexpr int32_t kRowBytes = kShortSide * 2;  // a 240-pixel RGB565 row
// The fixed-address family: pixel (x, y) of a portrait program lives at
// base + 2y - 640x on its 320 x 240 panel of 640-byte rows.
constexpr uintptr_t kFixedFrameAddress = 0xAC0755A0;
constexpr intptr_t kFixedPanelRowBytes = 640;
constexpr int kBlock = 8;  // pixels moved per step along a row

// Pitches in bytes rounded down to an even number, as 16-bit stores need.
intptr_t EvenDown(int32_t pitch) { return static_cast<intptr_t>(pitch) & ~static_cast<intptr_t>(1); }

// Frame memory for this frame: the raw frame buffer, else GAPI's, which
// must be ended again after the copy.
struct FrameAccess {
  uint8_t* frame = nullptr;
  bool throughGapi = false;

  FrameAccess() {
    if (gDisplay.rawFrame != nullptr) {
      frame = gDisplay.rawFrame;
    } else if (gDeviceLibraries.beginDraw != nullptr) {
      frame = static_cast<uint8_t*>(gDeviceLibraries.beginDraw());
      throughGapi = true;
    }
  }
  ~FrameAccess() {
    if (throughGapi && gDeviceLibraries.endDraw != nullptr) gDeviceLibraries.endDraw();
  }
  FrameAccess(const FrameAccess&) = delete;
  FrameAccess& operator=(const FrameAccess&) = delete;
};

void Store(uint8_t* at, uint16_t pixel) { memcpy(at, &pixel, sizeof pixel); }

uint8_t Grey(uint16_t pixel) { return static_cast<uint8_t>((((pixel >> 11) & 0x1F) + ((pixel >> 5) & 0x3F) + (pixel & 0x1F)) >> 3); }

// Back-buffer row y (320 pixels) becomes device column y, pixel x landing on
// device row 319 - x. Moved in 8 x 8 tiles, so that each device row takes 8
// neighbouring pixels at a time.
void CopyTurnedToPortraitPanel(const uint16_t* back, uint8_t* frame, intptr_t x, intptr_t y) {
  for (int32_t row = 0; row < kShortSide; row += kBlock) {
    for (int32_t p = 0; p < kLongSide; p += kBlock) {
      for (int k = 0; k < kBlock; ++k) {
        uint8_t* target = frame + row * x + (kLongSide - 1 - (p + k)) * y;
        const uint16_t* source = back + row * kLongSide + p + k;
        for (int r = 0; r < kBlock; ++r) Store(target + r * x, source[r * kLongSide]);
      }
    }
  }
}

void CopyStraight(const uint16_t* back, uint8_t* frame, intptr_t x, intptr_t y) {
  if (x == 2 && y == kRowBytes) {
    memcpy(frame, back, static_cast<size_t>(kShortSide) * kLongSide * 2);
  } else if (x == 2) {
    for (int32_t row = 0; row < kLongSide; ++row) memcpy(frame + row * y, back + row * kShortSide, kRowBytes);
  } else {
    for (int32_t row = 0; row < kLongSide; ++row) {
      const uint16_t* source = back + row * kShortSide;
      uint8_t* target = frame + row * y;
      for (int32_t p = 0; p < kShortSide; p += kBlock)
        for (int k = 0; k < kBlock; ++k) Store(target + (p + k) * x, source[p + k]);
    }
  }
}

// Device row i of the grey panel shows back-buffer column i from
// the bottom up, two pixels a byte, the higher x in the low four bits.
void CopyGreyTurned(const uint16_t* back, uint8_t* frame, intptr_t y) {
  for (int32_t i = 0; i < kShortSide; ++i) {
    uint8_t* target = frame + i * y;
    for (int32_t k = 0; k < kLongSide / 2; ++k) {
      const uint16_t high = back[(kLongSide - 1 - 2 * k) * kShortSide + i];
      const uint16_t low = back[(kLongSide - 2 - 2 * k) * kShortSide + i];
      target[k] = static_cast<uint8_t>((Grey(high) << 4) | Grey(low));
    }
  }
}

void CopyToFixedAddress(const uint16_t* back) {
  auto* base = reinterpret_cast<uint8_t*>(kFixedFrameAddress);
  for (int32_t y = 0; y < kLongSide; ++y)
    for (int32_t x = 0; x < kShortSide; ++x) Store(base + 2 * y - kFixedPanelRowBytes * x, back[y * kShortSide + x]);
}

bool IsPortraitPanel(const HandheldDisplay& d) { return d.deviceWidth == kShortSide && d.deviceHeight == kLongSide; }

}  // namespace

void BlitBackBufferFast(const uint16_t* backBuffer, uint8_t landscape) {
  const HandheldDisplay& d = gDisplay;
  const intptr_t x = EvenDown(d.xPitch);
  const intptr_t y = EvenDown(d.yPitch);
  if (d.width + d.height != kShortSide + kLongSide) {
    BlitBackBufferClipped(backBuffer, landscape, d.width);
    return;
  }
  const bool sixteen = d.bitsPerPixel == 16;
  // 16-bit rows moved whole need 480 bytes of row each.
  const bool rowsFit = x != 2 || y >= kRowBytes || y <= -kRowBytes;
  if (landscape) {
    if (!sixteen) return;
    if (!IsPortraitPanel(d) || !rowsFit) return BlitBackBufferClipped(backBuffer, landscape, d.width);
    FrameAccess access;
    if (access.frame != nullptr) CopyTurnedToPortraitPanel(backBuffer, access.frame, x, y);
    return;
  }
  if (d.fixedAddress) {
    CopyToFixedAddress(backBuffer);
    return;
  }
  if (d.bitsPerPixel == 4) {
    // The turned picture needs 240 device rows of at least 160 bytes each.
    const bool rowsHold = y >= kLongSide / 2 || y <= -kLongSide / 2;
    if (d.width != kShortSide || d.deviceHeight < kShortSide || !rowsHold) return;
    FrameAccess access;
    if (access.frame != nullptr) CopyGreyTurned(backBuffer, access.frame, y);
    return;
  }
  if (!sixteen) return;
  if (!IsPortraitPanel(d) || !rowsFit) return BlitBackBufferClipped(backBuffer, landscape, d.width);
  FrameAccess access;
  if (access.frame != nullptr) CopyStraight(backBuffer, access.frame, x, y);
}

void BlitBackBufferClipped(const uint16_t* /*backBuffer*/, uint8_t landscape, int32_t width) {
  const HandheldDisplay& d = gDisplay;
  if (d.backBuffer == nullptr || d.bitsPerPixel != 16) return;
  const intptr_t x = EvenDown(d.xPitch);
  const intptr_t y = d.yPitch;
  // Rows and pixels beyond the device's own size would leave its memory.
  const int32_t rows = d.height < d.deviceHeight ? d.height : d.deviceHeight;
  auto source = [](int64_t bx, int64_t by) -> uint16_t {
    const HandheldDisplay& s = gDisplay;
    bx += s.originX;
    by += s.originY;
    if (bx < 0 || by < 0 || bx >= s.width || by >= s.height) return 0;
    return s.backBuffer[by * s.width + bx];
  };
  FrameAccess access;
  if (access.frame == nullptr) return;
  if (landscape) {
    const int32_t pixels = width < d.deviceWidth ? width : d.deviceWidth;
    for (int32_t r = 0; r < rows; ++r) {
      uint8_t* target = access.frame + r * y;
      for (int32_t p = 0; p < pixels; ++p) Store(target + p * x, source(p, r));
    }
  } else {
    // A quarter turn, two pixels short of the row.
    const int32_t last = width - 2 < d.deviceWidth ? width - 2 : d.deviceWidth;
    for (int32_t r = 0; r < rows; ++r) {
      uint8_t* target = access.frame + r * y;
      for (int32_t j = 0; j < last; ++j) Store(target + j * x, source(r, width - 1 - j));
    }
  }
}
