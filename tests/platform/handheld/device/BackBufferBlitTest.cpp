// The copy of the back buffer into frame memory, checked byte by byte
// against the mappings of each path, with the guard zones around frame
// memory untouched.
#include <cstring>

#include "tests/platform/handheld/device/HandheldFixture.h"

namespace {

// A pixel value that differs from its neighbours in both directions.
uint16_t Pattern(int32_t x, int32_t y) { return static_cast<uint16_t>(x * 131 + y * 7 + 0x1001); }

void PaintBackBuffer() {
  for (int32_t y = 0; y < gDisplay.height; ++y)
    for (int32_t x = 0; x < gDisplay.width; ++x) gDisplay.backBuffer[y * gDisplay.width + x] = Pattern(x, y);
}

uint16_t FrameWord(const uint8_t* at) {
  uint16_t value;
  memcpy(&value, at, 2);
  return value;
}

// Counts device pixels (x, y) whose 16 bits differ from expected(x, y).
template <typename Expected>
int CountMismatches(int width, int height, Expected expected) {
  const device::FrameView frame = device::Frame();
  int wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      wrong += FrameWord(frame.origin + y * frame.yPitch + x * frame.xPitch) != expected(x, y);
  return wrong;
}

// Bytes of frame memory that are not 0.
size_t LitFrameBytes() {
  const device::FrameView frame = device::Frame();
  size_t lit = 0;
  for (size_t i = 0; i < frame.bytes; ++i) lit += frame.lowest[i] != 0;
  return lit;
}

struct StraightCase {
  const char* profile;
  const char* why;
};

TEST_F(HandheldTest, PortraitCopyLandsEveryPixelAtItsPitch) {
  const StraightCase cases[] = {
      {"frame 16 2 480", "one straight run"},
      {"frame 16 2 512", "rows 512 bytes apart"},
      {"frame 16 2 -480", "rows upwards"},
      {"frame 16 640 -2", "memory running down the columns"},
  };
  for (const StraightCase& c : cases) {
    Fresh();
    device::Reset();
    Profile(c.profile);
    OpenDisplay(240, 320);
    PaintBackBuffer();
    gDisplay.Flip();
    EXPECT_EQ(CountMismatches(240, 320, [](int x, int y) { return Pattern(x, y); }), 0) << c.why;
    EXPECT_TRUE(device::FrameGuardsIntact()) << c.why;
    EXPECT_EQ(device::FlipCount(), 1u) << "GXEndDraw after the copy: " << c.why;
  }
}

// Back-buffer pixel (x, y) of the 320 x 240 landscape screen goes to device
// pixel (y, 319 - x).
TEST_F(HandheldTest, LandscapeCopyTurnsTheScreenAQuarter) {
  for (const char* profile : {"frame 16 2 480", "frame 16 2 -512"}) {
    Fresh();
    device::Reset();
    Profile(profile);
    OpenDisplay(320, 240);
    PaintBackBuffer();
    gDisplay.Flip();
    EXPECT_EQ(CountMismatches(240, 320, [](int x, int y) { return Pattern(319 - y, x); }), 0) << profile;
    EXPECT_TRUE(device::FrameGuardsIntact()) << profile;
  }
}

TEST_F(HandheldTest, LandscapeAtAnotherDepthBeginsNoDrawing) {
  Profile("frame 8 1 240");
  OpenDisplay(320, 240);
  gDisplay.Flip();
  EXPECT_TRUE(CallsTo("GXBeginDraw").empty());
  EXPECT_TRUE(CallsTo("GXEndDraw").empty());
}

TEST_F(HandheldTest, NoFrameFromGapiCopiesNothing) {
  Profile("gapi null-draw");
  OpenDisplay(240, 320);
  PaintBackBuffer();
  gDisplay.Flip();
  EXPECT_TRUE(device::FrameGuardsIntact());
  EXPECT_EQ(LitFrameBytes(), 0u);
}

// Any other size takes the general copy. Portrait: device (j, r) shows
// back-buffer (r, width - 1 - j) for j up to width - 3; landscape: device
// (p, r) shows (p, r). Both read at the drawing origin, black outside.
TEST_F(HandheldTest, GeneralCopyTurnsPortraitAndReadsAtTheOrigin) {
  Profile("screen 176 220\nframe 16 2 352");
  OpenDisplay(240, 320);
  ASSERT_EQ(gDisplay.width, 176);
  PaintBackBuffer();
  gDisplay.originX = 3;
  gDisplay.originY = -2;
  gDisplay.Flip();
  auto expected = [](int j, int r) -> uint16_t {
    if (j > 173) return 0;  // never written
    const int x = r + 3;
    const int y = 175 - j - 2;
    return x < 176 && y >= 0 && y < 220 ? Pattern(x, y) : 0;
  };
  EXPECT_EQ(CountMismatches(176, 220, expected), 0);
  EXPECT_TRUE(device::FrameGuardsIntact());
}

TEST_F(HandheldTest, GeneralCopyInLandscapeIsStraight) {
  Profile("screen 240 240\nframe 16 2 480");
  OpenDisplay(320, 240);
  PaintBackBuffer();
  gDisplay.Flip();
  EXPECT_EQ(CountMismatches(240, 240, [](int x, int y) { return Pattern(x, y); }), 0);
  EXPECT_TRUE(device::FrameGuardsIntact());
}

// A landscape-native 320 x 240 panel also sums to 560, but the 240 x 320
// copies would write past its memory; it takes the general copy.
TEST_F(HandheldTest, LandscapeNativePanelTakesTheGeneralCopy) {
  for (const char* source : {"gapi on", "raw on"}) {
    for (int16_t requestedWidth : {240, 320}) {
      Fresh();
      device::Reset();
      Profile(std::string("screen 320 240\nframe 16 2 640\n") + source);
      const int16_t requestedHeight = requestedWidth == 240 ? 320 : 240;
      OpenDisplay(requestedWidth, requestedHeight);
      PaintBackBuffer();
      gDisplay.Flip();
      EXPECT_TRUE(device::FrameGuardsIntact()) << source << " " << requestedWidth;
    }
  }
  // The portrait program on it: the logical screen is the panel, 320 x 240,
  // turned: device (j, r) shows (r, 319 - j), black below the picture.
  Fresh();
  device::Reset();
  Profile("screen 320 240\nframe 16 2 640");
  OpenDisplay(240, 320);
  ASSERT_EQ(gDisplay.width, 320);
  PaintBackBuffer();
  gDisplay.Flip();
  auto expected = [](int j, int r) -> uint16_t {
    if (j > 317) return 0;
    return 319 - j < 240 ? Pattern(r, 319 - j) : 0;
  };
  EXPECT_EQ(CountMismatches(320, 240, expected), 0);
}

uint8_t Grey(uint16_t pixel) { return static_cast<uint8_t>(((pixel >> 11) + ((pixel >> 5) & 63) + (pixel & 31)) >> 3); }

// Device row i holds back-buffer column i from the bottom up, two pixels a
// byte, at the frame's own row pitch.
TEST_F(HandheldTest, GreyCopyTurnsColumnsIntoRowsAtTheRowPitch) {
  Profile("frame 4 0 160");
  OpenDisplay(240, 320);
  PaintBackBuffer();
  gDisplay.Flip();
  const device::FrameView frame = device::Frame();
  int wrong = 0;
  for (int i = 0; i < 240; ++i) {
    for (int k = 0; k < 160; ++k) {
      const uint8_t expected = static_cast<uint8_t>(Grey(Pattern(i, 319 - 2 * k)) << 4 | Grey(Pattern(i, 318 - 2 * k)));
      wrong += frame.origin[i * 160 + k] != expected;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(device::FrameGuardsIntact());
}

// Rows of 120 bytes cannot hold the 160-byte turned rows: nothing is
// written rather than running past the frame.
TEST_F(HandheldTest, GreyCopyStaysInsideNarrowRows) {
  Profile("frame 4 0 120");
  OpenDisplay(240, 320);
  PaintBackBuffer();
  gDisplay.Flip();
  EXPECT_TRUE(device::FrameGuardsIntact());
  EXPECT_EQ(LitFrameBytes(), 0u) << "overlapping rows would scramble the picture";
}

}  // namespace
