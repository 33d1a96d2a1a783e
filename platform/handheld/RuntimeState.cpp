// The handheld runtime's whole-run state beside the application object.
#include "platform/handheld/HandheldRuntime.h"

HandheldApp* gHandheldApp = nullptr;
HandheldFrameClock gFrameClock;

void RestartFrameClock() {
  const double now = gHandheldApp->Schedule().PreciseMilliseconds();
  gFrameClock = {now, now, now};
}

HWND MainWindowHandle() { return gHandheldApp != nullptr ? gHandheldApp->MainWindow() : nullptr; }
