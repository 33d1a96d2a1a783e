// The device's screen on the host: an SDL window showing the frame memory
// pixel for pixel at an integer scale. The mouse is the pen, host keys are
// the hardware buttons, and closing the window sends WM_CLOSE. A headless
// device shows nothing: no window is opened and no frame converted.
//
// Keys: arrows = the direction pad, Return = action, Escape or Backspace =
// Back, F1-F4 = soft keys and phone keys (0x70-0x73), 0-9 = number keys,
// F6, F8, F9, F10 = 0x75, 0x77, 0x78, 0x79, Left Windows = 0x5B,
// a s d f g = application buttons 1-5 (0xC1-0xC5), Home, End, Page Up,
// Page Down = 0xB6, 0xB1, 0xB3, 0xB0.
#pragma once

#include <string>

namespace device {

// Opens the window, unless `headless`, on the X display through SDL's X11
// driver alone. False, with the reason in `why`, when the window cannot be
// opened.
bool StartViewer(bool headless, std::string* why);
// Says why the device's screen cannot be shown.
void SayScreenUnshown(const std::string& why);
// Reads host events and redraws when due; the main thread calls it from
// message peeks. Nothing happens while no viewer runs.
void PumpViewer();
void PresentToViewer();

struct Profile;
// Why the viewer cannot show the profile's screen at its scale, empty when it
// can (or shows nothing).
std::string ViewerProblem(const Profile& profile);

}  // namespace device
