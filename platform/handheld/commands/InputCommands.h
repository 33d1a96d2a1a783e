// The keyboard, mouse and joystick queries on the handheld. The pen stands
// in for the mouse and the arrow keys with a few others for one joystick:
// - KeyDown of a negative scan code reads key 0, any other its low 8 bits;
//   there is no character query (InKeyCommand answers "");
// - QueryMouse 0 and 1 are the pen's moves gathered while it is down since
//   the last present; ReadMouseState gives the pen's screen position (not
//   clamped); there is no cursor, and SetMousePosition moves the pen record
//   only;
// - every joystick number reads the one emulated joystick: right minus left
//   and down minus up, buttons 0..4 (Home, End, Insert, Delete, left Ctrl).
#pragma once

#include "runtime/commands/InputCommands.h"

// Vibrates for the duration in milliseconds at the greater of the two
// strengths (0..1); answers 1.
Number ForceFeedbackCommand(Number joystick, Number duration, Number strength1, Number strength2);
