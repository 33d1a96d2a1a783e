// The screen device context: the raw frame buffer escape, palettes, stock
// objects, and the system texts.
#include <algorithm>
#include <map>
#include <vector>

#include "compat/wince/DeviceCore.h"
#include "compat/wince/FrameMemory.h"
#include "compat/wince/Journal.h"
#include "compat/wince/Profile.h"
#include "compat/wince/TextUnits.h"
#include "compat/wince/WinGdi.h"
#include "compat/wince/WinKernel.h"

namespace device {

namespace {

const HDC kScreenDc = reinterpret_cast<HDC>(uintptr_t{0x40000});
const HGDIOBJ kWhiteBrush = reinterpret_cast<HGDIOBJ>(uintptr_t{0x40010});

struct PaletteTable {
  std::map<uintptr_t, std::vector<PALETTEENTRY>> palettes;
  uintptr_t next = 0x41000;
  HPALETTE selected = nullptr;
};

PaletteTable& Palettes() {
  static PaletteTable& table = *new PaletteTable;
  return table;
}

}  // namespace

void ResetPalettes() {
  DeviceLock lock(DeviceMutex());
  Palettes() = PaletteTable{};
}

}  // namespace device

using namespace device;

HDC GetDC(HWND window) {
  JournalCall("GetDC", HexPointer(window), HexPointer(kScreenDc));
  return kScreenDc;
}

int ReleaseDC(HWND window, HDC dc) {
  JournalCall("ReleaseDC", HexPointer(window) + ", " + HexPointer(dc), dc == kScreenDc ? "1" : "0");
  return dc == kScreenDc;
}

HGDIOBJ GetStockObject(int object) { return object == WHITE_BRUSH ? kWhiteBrush : nullptr; }

int ExtEscape(HDC dc, int escape, int inSize, const char*, int outSize, char* out) {
  const Profile& p = TheProfile();
  bool answers = dc == kScreenDc && escape == GETRAWFRAMEBUFFER && p.raw && out &&
                 outSize >= static_cast<int>(sizeof(RawFrameBufferInfo));
  if (answers) {
    FrameView v = EnsureFrameMemory();
    RawFrameBufferInfo info{};
    info.wFormat = v.bpp == 16 ? FORMAT_565 : 0;
    info.wBPP = static_cast<WORD>(v.bpp);
    info.pFramePointer = v.origin;
    info.cxStride = v.xPitch;
    info.cyStride = v.yPitch;
    info.cxPixels = p.rawWidth ? p.rawWidth : v.width;
    info.cyPixels = p.rawHeight ? p.rawHeight : v.height;
    std::copy_n(reinterpret_cast<const char*>(&info), sizeof info, out);
    UseRawFrameBuffer();
  }
  JournalCall("ExtEscape", Hex(escape) + ", " + Dec(inSize) + ", " + Dec(outSize), answers ? "1" : "0");
  return answers ? 1 : 0;
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (!palette) return nullptr;
  DeviceLock lock(DeviceMutex());
  std::vector<PALETTEENTRY> entries(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  uintptr_t handle = Palettes().next;
  Palettes().next += 0x10;
  Palettes().palettes[handle] = std::move(entries);
  JournalCall("CreatePalette", Dec(palette->palNumEntries) + " entries", Hex(handle));
  return reinterpret_cast<HPALETTE>(handle);
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground) {
  DeviceLock lock(DeviceMutex());
  HPALETTE previous = Palettes().selected;
  if (Palettes().palettes.count(reinterpret_cast<uintptr_t>(palette))) Palettes().selected = palette;
  JournalCall("SelectPalette", HexPointer(dc) + ", " + HexPointer(palette) + ", " + Dec(forceBackground),
              HexPointer(previous));
  return previous;
}

UINT RealizePalette(HDC dc) {
  DeviceLock lock(DeviceMutex());
  auto it = Palettes().palettes.find(reinterpret_cast<uintptr_t>(Palettes().selected));
  UINT count = 0;
  if (it != Palettes().palettes.end()) {
    SetRealizedPalette(it->second);
    count = static_cast<UINT>(it->second.size());
  }
  JournalCall("RealizePalette", HexPointer(dc), Dec(count));
  return count;
}

BOOL DeleteObject(HGDIOBJ object) {
  DeviceLock lock(DeviceMutex());
  Palettes().palettes.erase(reinterpret_cast<uintptr_t>(object));
  return TRUE;
}

// `param` is the buffer's size in bytes; the text is cut to fit, terminated.
BOOL SystemParametersInfoW(UINT action, UINT param, LPVOID buffer, UINT) {
  const Profile& p = TheProfile();
  const std::optional<std::u16string>* text =
      action == SPI_GETOEMINFO ? &p.oem : action == SPI_GETPLATFORMTYPE ? &p.platform : nullptr;
  size_t capacity = param / sizeof(char16_t);
  bool ok = text && text->has_value() && buffer && capacity > 0;
  if (ok) {
    std::u16string_view value = **text;
    value = value.substr(0, capacity - 1);
    CopyTerminated(value, static_cast<char16_t*>(buffer), capacity);
  }
  JournalCall("SystemParametersInfoW", Dec(action) + ", " + Dec(param),
              ok ? Quote(static_cast<const char16_t*>(buffer)) : "0");
  return ok;
}
