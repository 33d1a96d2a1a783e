// The handheld program's spine: the application object, the frame clock the
// present call and the timers read, start-up and the orderly end.
#pragma once

#include <cstdint>

#include "compat/wince/Windows.h"
#include "platform/handheld/HandheldApp.h"
#include "platform/handheld/Used3D.h"

// Milliseconds of the application's clock: when start-up finished, and the
// two latest present calls. Kept in double, as the clock gives them, and
// narrowed only where a timer hands its answer to the script.
struct HandheldFrameClock {
  double start = 0;
  double newerPresent = 0;
  double olderPresent = 0;
};

// Null until start-up has made it, and again once the end has deleted it.
extern HandheldApp* gHandheldApp;
extern HandheldFrameClock gFrameClock;

// Start time and both present stamps := now.
void RestartFrameClock();

// Start-up: error log, window and display, media lookup, the close button,
// fonts, "Loading..." on screen, random seed, sound and network session.
// Only the instance is used. Answers 0; a start-up without a window ends the
// program.
int InitRuntime(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int show,
                const char* caption);

// The platform's part of the orderly end, installed by start-up: its log
// block, the shell windows back, media extracts, network, window and sound
// released.
void HandheldTeardown();
// Media extracts, the network session and the mixer, released by every end.
void ReleaseRuntimeServices();

// The main window, or null before start-up.
HWND MainWindowHandle();
