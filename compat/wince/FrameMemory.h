// The handheld's frame memory: one allocation of the profile's size, pitch
// and depth, with guard zones before and after it that reveal any write
// outside it. A flip (GXEndDraw, or on the raw frame buffer path a message
// peek on the program's window that finds nothing) checks the guards, shows
// the frame in the viewer (at most once in 20 ms of device time) and runs
// the script's flip actions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compat/wince/DeviceControl.h"

namespace device {

struct Profile;

// Why the device cannot give a profile its frame memory: frame-bytes below
// what the pitches span, or a span beyond what the device holds. Empty
// when it can.
std::string FrameMemoryProblem(const Profile& profile);
FrameView EnsureFrameMemory();
// 0xRRGGBB of pixel (x, y) of a view, 8 bpp through `palette`; the viewer
// converts a whole frame this way under no lock per pixel.
uint32_t PixelRgb(const FrameView& v, const std::vector<PALETTEENTRY>& palette, int x, int y);
void FrameFlipped();
void UseRawFrameBuffer();    // the raw escape handed out the frame memory
void RawFramePresented();    // a flip when the raw frame buffer is in use
bool DumpFrameMemory(const std::string& path);  // its bytes, lowest address first
void SetRealizedPalette(const std::vector<PALETTEENTRY>& entries);
void ResetFrameMemory();

}  // namespace device
