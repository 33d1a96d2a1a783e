// The handheld runtime's whole-run state beside the application object.
#include "platform/handheld/HandheldRuntime.h"

HandheldApp* gApp = nullptr;
HandheldFrameClock gFrameClock;
uint8_t Used3DFlag = 0;

void RestartFrameClock() {
  const float now = gApp->Milliseconds();
  gFrameClock = {now, now, now};
}

HWND MainWindowHandle() { return gApp != nullptr ? gApp->mainWindow : nullptr; }
