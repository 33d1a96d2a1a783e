// The device's windows: the program's, the fake shell windows and an
// injected other instance, with the state tests read after a run.
#pragma once

#include "compat/wince/WinMessages.h"

namespace device {

// The first window the program created, while it exists; else null.
HWND ProgramWindow();
// Posts to the window holding the pen capture, else the program's window.
bool PostToProgramWindow(UINT message, WPARAM wParam, LPARAM lParam);
// A pen message at client coordinates (any int16), with the button flags
// the pen's state implies.
bool PostPen(UINT message, int x, int y);
// Window origin of the program's window on the screen (for the viewer).
POINT ProgramWindowOrigin();
void ResetWindows();

}  // namespace device
