// The keyboard, mouse and joystick queries on the desktop, over the input
// device:
// - KeyDown reads the low 8 bits of the scan code; InKeyCommand answers
//   each typed character once per press;
// - QueryMouse also answers 2: wheel and 5: middle button; the tracked
//   position stays inside the screen and the system pointer never moves;
// - joysticks are those SDL opened (a name "" for one that is not), with
//   three more axes; there is no force feedback.
#pragma once

#include "runtime/commands/InputCommands.h"

Number JoystickAxisRX(Number joystick);
Number JoystickAxisRY(Number joystick);
Number JoystickAxisRZ(Number joystick);
// No force feedback on the desktop; answers 1.
Number ForceFeedbackCommand(Number a, Number b, Number c);
