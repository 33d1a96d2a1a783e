#include "compat/wince/FrameMemory.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>

#include "compat/wince/Clock.h"
#include "compat/wince/DeviceCore.h"
#include "compat/wince/Journal.h"
#include "compat/wince/Profile.h"
#include "compat/wince/Script.h"
#include "compat/wince/Viewer.h"

namespace device {

namespace {

constexpr size_t kGuardBytes = 4096;

// Guard bytes vary with their position, so a stray write of any one value
// cannot go unnoticed across a whole zone.
uint8_t GuardByte(size_t i) { return static_cast<uint8_t>(i * 131 + 7); }

struct FrameState {
  std::unique_ptr<uint8_t[]> block;  // guard, frame, guard
  FrameView view{};
  bool rawInUse = false;
  std::atomic<uint64_t> flips{0};
  std::atomic<uint64_t> flipsShown{0};
  uint64_t lastShownMicros = 0;  // device time of the last flip shown
  int violations = 0;
  bool beforeReported = false;
  bool afterReported = false;
  std::vector<PALETTEENTRY> palette;
};

FrameState& State() {
  static FrameState& state = *new FrameState;
  return state;
}

// Bytes from row start to pixel x: below 8 bits per pixel, pixels are packed
// from the row start and the x pitch does not apply.
int64_t ColumnOffset(const FrameView& v, int x) {
  return v.bpp >= 8 ? int64_t{x} * v.xPitch : int64_t{x} * v.bpp / 8;
}

int64_t PixelOffset(const FrameView& v, int x, int y) { return ColumnOffset(v, x) + int64_t{y} * v.yPitch; }

// Where the corner pixels lie from pixel (0, 0): the lowest offset, and the
// bytes from there to the end of the highest pixel.
struct FrameExtent {
  int64_t lowest;
  int64_t spanned;
};

FrameView ProfileView(const Profile& p) {
  return FrameView{nullptr, nullptr, 0, p.screenWidth, p.screenHeight, p.frameBpp, p.frameXPitch, p.frameYPitch};
}

FrameExtent ExtentOf(const FrameView& v) {
  int64_t lowest = 0, highest = 0;
  for (int x : {0, v.width - 1})
    for (int y : {0, v.height - 1}) {
      lowest = std::min(lowest, PixelOffset(v, x, y));
      highest = std::max(highest, PixelOffset(v, x, y));
    }
  return {lowest, highest - lowest + std::max(1, v.bpp / 8)};
}

// What an intact zone holds.
const uint8_t* IntactGuard() {
  static const auto* const guard = [] {
    auto* bytes = new uint8_t[kGuardBytes];
    for (size_t i = 0; i < kGuardBytes; ++i) bytes[i] = GuardByte(i);
    return bytes;
  }();
  return guard;
}

// Finds the first damaged byte of a zone; -1 when intact. A raw frame is
// checked at every present, so an intact zone is one comparison.
long FirstDamaged(const uint8_t* zone) {
  const uint8_t* intact = IntactGuard();
  if (memcmp(zone, intact, kGuardBytes) == 0) return -1;
  return static_cast<long>(std::mismatch(zone, zone + kGuardBytes, intact).first - zone);
}

// The viewer is redrawn from a flip at most this often in device time: a
// raw frame counts as presented at every empty message poll, which a
// program's frame wait makes thousands of times a frame, and a redraw
// converts every pixel. The viewer's own pump shows the newest frame soon
// after.
constexpr uint64_t kViewerFlipMicros = 20000;

}  // namespace

std::string FrameMemoryProblem(const Profile& p) {
  const FrameExtent frame = ExtentOf(ProfileView(p));
  if (frame.spanned > kLargestFrame)
    return "the frame's pitches span " + Dec(frame.spanned) + " bytes, more than the device's " + Dec(kLargestFrame);
  if (p.frameBytes != 0 && static_cast<int64_t>(p.frameBytes) < frame.spanned)
    return "frame-bytes " + Dec(p.frameBytes) + " is smaller than the " + Dec(frame.spanned) +
           " bytes the frame's pitches span";
  if (p.raw) {
    // The program writes the whole size the escape reports, at the frame's
    // pitches from pixel (0, 0): it must lie within the frame memory.
    FrameView raw = ProfileView(p);
    raw.width = p.rawWidth ? p.rawWidth : p.screenWidth;
    raw.height = p.rawHeight ? p.rawHeight : p.screenHeight;
    const FrameExtent reported = ExtentOf(raw);
    const int64_t bytes = p.frameBytes ? static_cast<int64_t>(p.frameBytes) : frame.spanned;
    if (reported.lowest < frame.lowest || reported.lowest + reported.spanned > frame.lowest + bytes)
      return "a raw frame of " + Dec(raw.width) + " x " + Dec(raw.height) + " does not fit the frame memory of " +
             Dec(p.screenWidth) + " x " + Dec(p.screenHeight) + " (" + Dec(bytes) + " bytes)";
  }
  return "";
}

FrameView EnsureFrameMemory() {
  DeviceLock lock(DeviceMutex());
  FrameState& state = State();
  if (state.block) return state.view;
  const Profile& p = TheProfile();
  FrameView v = ProfileView(p);
  const FrameExtent extent = ExtentOf(v);
  const int64_t lowest = extent.lowest;
  v.bytes = p.frameBytes ? p.frameBytes : static_cast<size_t>(extent.spanned);
  state.block = std::make_unique<uint8_t[]>(v.bytes + 2 * kGuardBytes);
  std::copy_n(IntactGuard(), kGuardBytes, state.block.get());
  std::copy_n(IntactGuard(), kGuardBytes, state.block.get() + kGuardBytes + v.bytes);
  std::fill_n(state.block.get() + kGuardBytes, v.bytes, 0);
  v.lowest = state.block.get() + kGuardBytes;
  v.origin = v.lowest - lowest;
  state.view = v;
  return v;
}

bool FrameGuardsIntact() {
  DeviceLock lock(DeviceMutex());
  FrameState& state = State();
  if (!state.block) return true;
  long before = FirstDamaged(state.block.get());
  long after = FirstDamaged(state.view.lowest + state.view.bytes);
  if (before >= 0 && !state.beforeReported) {
    state.beforeReported = true, ++state.violations;
    JournalNote("guard zone before frame memory written at frame offset " + Dec(before - long(kGuardBytes)));
  }
  if (after >= 0 && !state.afterReported) {
    state.afterReported = true, ++state.violations;
    JournalNote("guard zone after frame memory written at frame offset " + Dec(state.view.bytes + after));
  }
  return before < 0 && after < 0;
}

int GuardViolations() {
  DeviceLock lock(DeviceMutex());
  return State().violations;
}

void FrameFlipped() {
  uint64_t flip = ++State().flips;
  FrameGuardsIntact();
  FrameState& state = State();
  const uint64_t now = PeekClockMicros();
  if (state.flipsShown == 0 || now - state.lastShownMicros >= kViewerFlipMicros) {
    state.lastShownMicros = now;
    ++state.flipsShown;
    PresentToViewer();
  }
  RunFlipActions(flip);
}

void UseRawFrameBuffer() {
  DeviceLock lock(DeviceMutex());
  State().rawInUse = true;
}

void RawFramePresented() {
  if (State().rawInUse) FrameFlipped();
}

uint64_t FlipCount() { return State().flips; }

uint64_t FlipsShown() { return State().flipsShown; }

FrameView Frame() { return EnsureFrameMemory(); }

uint32_t PixelRgb(const FrameView& v, const std::vector<PALETTEENTRY>& palette, int x, int y) {
  if (x < 0 || y < 0 || x >= v.width || y >= v.height) return 0;
  const uint8_t* at = v.origin + PixelOffset(v, x, y);
  if (v.bpp == 16) {
    uint32_t pixel = at[0] | (at[1] << 8);
    uint32_t r = pixel >> 11, g = (pixel >> 5) & 63, b = pixel & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
  }
  if (v.bpp == 8) {
    if (*at >= palette.size()) return 0;
    const PALETTEENTRY& e = palette[*at];
    return (e.peRed << 16) | (e.peGreen << 8) | e.peBlue;
  }
  uint32_t grey = ((x & 1) ? (*at & 0x0F) : (*at >> 4)) * 17;
  return grey << 16 | grey << 8 | grey;
}

uint32_t FramePixelRgb(int x, int y) {
  FrameView v = EnsureFrameMemory();
  DeviceLock lock(DeviceMutex());
  return PixelRgb(v, State().palette, x, y);
}

std::vector<PALETTEENTRY> RealizedPalette() {
  DeviceLock lock(DeviceMutex());
  return State().palette;
}

void SetRealizedPalette(const std::vector<PALETTEENTRY>& entries) {
  DeviceLock lock(DeviceMutex());
  State().palette = entries;
}

bool DumpFrameMemory(const std::string& path) {
  FrameView v = EnsureFrameMemory();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(v.lowest, 1, v.bytes, file) == v.bytes;
  return std::fclose(file) == 0 && written;
}

void ResetFrameMemory() {
  DeviceLock lock(DeviceMutex());
  FrameState& state = State();
  state.block.reset();
  state.view = FrameView{};
  state.rawInUse = false;
  state.flips = 0;
  state.flipsShown = 0;
  state.lastShownMicros = 0;
  state.violations = 0;
  state.beforeReported = state.afterReported = false;
  state.palette.clear();
}

}  // namespace device
