// The waits for input on the desktop. Each keeps the window responsive: a
// quit request ends the program while it waits. IdleUntilInput returns on a
// key, a change of the mouse, a joystick button, axis or hat; WaitKey waits
// until a key types a character.
#pragma once

#include "runtime/commands/InputWaits.h"
