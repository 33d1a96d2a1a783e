// Control of the emulated handheld for tests and the viewer: the device
// profile, the clock, input injection, frame memory, the journal of calls,
// captured sound and the state of the shell. Nothing here is part of the
// handheld's own platform; handheld code never includes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compat/wince/Windows.h"

namespace device {

// Applies profile lines (format in Windows.h). Answers false, with the
// reason in `error`, on the first line it cannot take.
bool Configure(const std::string& lines, std::string* error = nullptr);
// The same from a profile file, which must be a regular file of at most
// 1 MiB; it also refuses a virtual clock that stands still (clock-step-us 0),
// which in-process tests move themselves.
bool ConfigureFromFile(const std::string& path, std::string* error = nullptr);
// Back to the default profile: windows, queues, keys, hot keys, handles,
// journal, capture and frame memory are cleared. Threads keep running.
void Reset();

// Clock.
void AdvanceClock(uint64_t milliseconds);
uint64_t ClockMicroseconds();

// Input. Keys set the state GetAsyncKeyState reads (and post WM_HOTKEY for a
// registered key); pen and window messages go to the program's window.
// `action` takes one of the profile's actions.
bool RunAction(const std::string& action, std::string* error = nullptr);
void SetKey(int virtualKey, bool down);
HWND MainWindow();

// Frame memory and its geometry.
struct FrameView {
  uint8_t* origin;  // pixel (0, 0)
  uint8_t* lowest;  // first byte of frame memory
  size_t bytes;
  int width;
  int height;
  int bpp;
  int xPitch;
  int yPitch;
};
FrameView Frame();
// 0xRRGGBB of pixel (x, y): 565 channels widened by repeating their top bits,
// 8 bpp through the realised palette, 4 bpp grey (high nibble is even x).
uint32_t FramePixelRgb(int x, int y);
uint64_t FlipCount();
// Flips the viewer was redrawn for: at most one in each 20 ms of device time.
uint64_t FlipsShown();
// Checks the guard zones around frame memory; a damaged zone is journalled
// once and counted.
bool FrameGuardsIntact();
int GuardViolations();
std::vector<PALETTEENTRY> RealizedPalette();

// Journal of calls: "<thread> <Call>(<arguments>) = <result>".
std::vector<std::string> Journal();
void ClearJournal();

// Sound. Completes the oldest queued header as if played; false when none is
// queued or the device is paused.
bool CompleteNextWaveHeader();
std::vector<uint8_t> CapturedAudio();
std::vector<uint32_t> CapturedHeaderLengths();
WAVEFORMATEX OpenedWaveFormat();

// Shell and windows.
struct WindowState {
  bool exists;
  bool visible;
  bool topmost;
  RECT rect;
};
WindowState StateOfWindow(HWND window);
WindowState StateOfShellWindow(const std::string& className);
std::vector<int> RegisteredHotKeys();

}  // namespace device
