#include <cstring>

#include "tests/compat/wince/DeviceFixture.h"

namespace {

template <typename Proc>
Proc Bind(HMODULE module, const char16_t* name) {
  return reinterpret_cast<Proc>(GetProcAddressW(module, name));
}

struct Gapi {
  explicit Gapi(HMODULE gx)
      : open(Bind<GXOpenDisplayProc>(gx, u"?GXOpenDisplay@@YAHPAUHWND__@@K@Z")),
        properties(Bind<GXGetDisplayPropertiesProc>(gx, u"?GXGetDisplayProperties@@YA?AUGXDisplayProperties@@XZ")),
        begin(Bind<GXBeginDrawProc>(gx, u"?GXBeginDraw@@YAPAXXZ")),
        end(Bind<GXEndDrawProc>(gx, u"?GXEndDraw@@YAHXZ")) {}
  GXOpenDisplayProc open;
  GXGetDisplayPropertiesProc properties;
  GXBeginDrawProc begin;
  GXEndDrawProc end;
};

TEST_F(DeviceTest, WritePastFrameMemoryIsReportedByItsGuardZone) {
  Gapi gx(LoadLibraryW(u"gx.dll"));
  ASSERT_TRUE(gx.open(nullptr, GX_FULLSCREEN));
  GXDisplayProperties p = gx.properties();
  auto* frame = static_cast<uint8_t*>(gx.begin());
  std::memset(frame, 0xFF, p.cyHeight * p.cbyPitch);  // the whole frame: fine
  gx.end();
  EXPECT_TRUE(device::FrameGuardsIntact());
  EXPECT_EQ(device::GuardViolations(), 0);

  frame = static_cast<uint8_t*>(gx.begin());
  frame[p.cyHeight * p.cbyPitch + 100] = 0;  // one byte past the last row
  gx.end();
  EXPECT_EQ(device::GuardViolations(), 1);
  std::vector<std::string> notes;
  for (const std::string& line : device::Journal())
    if (line.find("guard zone after frame memory") != std::string::npos) notes.push_back(line);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("offset 153700"), std::string::npos) << notes[0];
}

// With a negative y pitch, GXBeginDraw answers the address of pixel (0, 0),
// which is the last row of the allocation.
TEST_F(DeviceTest, NegativePitchPutsPixelZeroAtTheTopOfTheMemory) {
  Profile("frame 16 2 -480");
  Gapi gx(LoadLibraryW(u"GX.dll"));
  gx.open(nullptr, GX_FULLSCREEN);
  device::FrameView view = device::Frame();
  auto* frame = static_cast<uint8_t*>(gx.begin());
  EXPECT_EQ(frame, view.lowest + 319 * 480);
  // Pixel (1, 2): pure green at 565.
  frame[2 * -480 + 1 * 2] = 0xE0;
  frame[2 * -480 + 1 * 2 + 1] = 0x07;
  gx.end();
  EXPECT_TRUE(device::FrameGuardsIntact());
  EXPECT_EQ(device::FramePixelRgb(1, 2), 0x00FF00u);
  EXPECT_EQ(gx.properties().cbyPitch, -480);
}

TEST_F(DeviceTest, RawEscapeDescribesFrameMemoryOnlyWhenPresent) {
  RawFrameBufferInfo info{};
  HDC dc = GetDC(nullptr);
  EXPECT_EQ(ExtEscape(dc, GETRAWFRAMEBUFFER, 0, nullptr, sizeof info, reinterpret_cast<char*>(&info)), 0);
  EXPECT_EQ(info.pFramePointer, nullptr);
  Profile("raw on\nraw-size 320 240");
  EXPECT_GT(ExtEscape(dc, GETRAWFRAMEBUFFER, 0, nullptr, sizeof info, reinterpret_cast<char*>(&info)), 0);
  EXPECT_EQ(info.pFramePointer, device::Frame().origin);
  EXPECT_EQ(info.wBPP, 16);
  EXPECT_EQ(info.cyStride, 480);
  EXPECT_EQ(info.cxPixels, 320);
  ReleaseDC(nullptr, dc);
}

TEST_F(DeviceTest, RealizedPaletteColoursEightBitFrames) {
  Profile("frame 8 1 240");
  std::vector<uint8_t> record(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
  auto* palette = reinterpret_cast<LOGPALETTE*>(record.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = 256;
  for (int i = 0; i < 256; ++i)
    palette->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>((i & 0x60) << 1), static_cast<BYTE>((i & 0x1C) << 3),
                                           static_cast<BYTE>((i & 3) << 6), 0};
  HDC dc = GetDC(nullptr);
  SelectPalette(dc, CreatePalette(palette), FALSE);
  EXPECT_EQ(RealizePalette(dc), 256u);
  device::Frame().origin[5] = 0x7F;
  EXPECT_EQ(device::FramePixelRgb(5, 0), 0xC0E0C0u);
}

// Frame memory the device cannot give is refused with its reason, and the
// profile stays as it was: frame-bytes below what the pitches span (240 x 320
// at 2 and 480 span 153600 bytes; 4 bits at 160 span 319 x 160 + 120), and
// pitches whose span no allocation could hold.
TEST_F(DeviceTest, ProfileRefusesFrameMemoryItCannotGive) {
  const struct {
    const char* lines;
    const char* reason;
  } refused[] = {
      {"frame-bytes 153599", "smaller than the 153600 bytes"},
      {"frame 4 1 160\nframe-bytes 51159", "smaller than the 51160 bytes"},
      {"frame 16 2 480\nscreen 320 240\nframe-bytes 153000", "smaller than the 153600 bytes"},
      {"frame 16 2 60000000", "more than the device's"},
      {"frame 16 2 -60000000", "more than the device's"},
      {"frame 16 100000000000 480", "span more than the device holds"},
  };
  for (const auto& c : refused) {
    device::Reset();
    Profile("frame-bytes 200000");
    std::string error;
    EXPECT_FALSE(device::Configure(c.lines, &error)) << c.lines;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.lines << ": " << error;
    EXPECT_EQ(device::Frame().bytes, 200000u) << c.lines << ": the profile before stays";
  }
  for (const char* lines : {"frame-bytes 153600", "frame 4 1 160\nframe-bytes 51160"}) {
    device::Reset();
    Profile(lines);
  }
}

// A window row of four-byte pixels must fit SDL's 16-bit row length: 16383
// pixels at most, whatever mix of width and scale. A headless device draws
// nothing, so any screen at any scale is taken.
TEST_F(DeviceTest, ProfileRefusesAWindowWiderThanTheViewerHolds) {
  const struct {
    const char* lines;
    bool taken;
  } cases[] = {
      {"display window\nscale 8\nscreen 2047 320", true},
      {"display window\nscale 8\nscreen 2048 320", false},
      {"screen 4096 320\nscale 4\ndisplay window", false},
      {"screen 4095 320\nscale 4\ndisplay window", true},
      {"screen 4096 4096\nscale 8", true},
      {"screen 4096 4096\nscale 8\ndisplay headless", true},
  };
  for (const auto& c : cases) {
    device::Reset();
    std::string error;
    EXPECT_EQ(device::Configure(c.lines, &error), c.taken) << c.lines << ": " << error;
    if (!c.taken) {
      EXPECT_NE(error.find("more than the viewer's 16383"), std::string::npos) << error;
    }
  }
  device::Reset();
}

TEST_F(DeviceTest, ProfileRefusesTheFixedAddressOemText) {
  std::string error;
  EXPECT_FALSE(device::Configure("oem 0123456789abH38 device", &error));
  EXPECT_NE(error.find("H38"), std::string::npos);
  Profile("oem Short");
  char16_t text[100] = {};
  EXPECT_TRUE(SystemParametersInfoW(SPI_GETOEMINFO, sizeof text, text, 0));
  EXPECT_EQ(std::u16string(text), u"Short");
  Profile("platform-fail");
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof text, text, 0));
}

}  // namespace

namespace {

HWND MakeProgramWindow() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.lpszClassName = u"FrameWait";
  RegisterClassW(&windowClass);
  return CreateWindowExW(0, u"FrameWait", u"Frame wait", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr,
                         nullptr);
}

// A program's frame wait polls its window and reads the counter, without
// sleeping. At the smallest clock step the script's close comes when its
// time does, at every depth; on the raw frame buffer, where each empty poll
// is a flip, the viewer is redrawn at most once in 20 ms of device time
// rather than at every poll.
TEST_F(DeviceTest, AFrameWaitAtTheSmallestStepMeetsItsCloseOnTime) {
  const struct {
    const char* frame;
    bool raw;
  } cases[] = {
      {"frame 8 1 240", false}, {"frame 4 0 160", false}, {"frame 16 2 480\nraw on", true},
      {"frame 8 1 240\nraw on", true}, {"frame 4 0 160\nraw on", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    device::Reset();
    Profile(std::string(c.frame) + "\nclock virtual\nclock-step-us 1\nat 300 close");
    HWND window = MakeProgramWindow();
    ASSERT_NE(window, nullptr);
    RawFrameBufferInfo info{};
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(ExtEscape(dc, GETRAWFRAMEBUFFER, 0, nullptr, sizeof info, reinterpret_cast<char*>(&info)) > 0, c.raw);
    ReleaseDC(nullptr, dc);
    LARGE_INTEGER micros{};
    MSG message{};
    bool closed = false;
    for (long polls = 0; !closed && polls < 10'000'000; ++polls) {
      while (!closed && PeekMessageW(&message, window, 0, 0, PM_REMOVE)) {
        closed = message.message == WM_CLOSE;
        DispatchMessageW(&message);
      }
      QueryPerformanceCounter(&micros);
    }
    ASSERT_TRUE(closed);
    EXPECT_GE(micros.QuadPart, 300000);
    EXPECT_LE(micros.QuadPart, 300010);
    if (c.raw) {
      EXPECT_GT(device::FlipCount(), 100000u);
      EXPECT_LE(device::FlipsShown(), 300u / 20 + 1);
    } else {
      EXPECT_EQ(device::FlipCount(), 0u);
    }
  }
}

}  // namespace
