// The language's keyboard, mouse and joystick queries over the input device.
// Key numbers are scan codes; slot, index and key arguments are truncated.
#pragma once

#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

// 1 while the key of scan code n (low 8 bits) is held.
Number KeyDown(Number scanCode);
// The character typed now as a one-letter text, once per press; "" when none.
StringValue InKeyCommand();

// 0: dx, 1: dy, 2: wheel, 3: left, 4: right, 5: middle button; else 0.
Number QueryMouse(Number index);
// The tracked position, kept inside the screen, and the left and right button.
void ReadMouseState(Number& x, Number& y, Number& left, Number& right);
void ShowMouseCommand(Number show);
// Moves the tracked position only; the system pointer stays where it is.
void SetMousePosition(Number x, Number y);

Number JoystickCount();
// "" for a joystick that is not open.
StringValue JoystickName(Number joystick);
// Axes as -1..1.
Number JoystickAxisX(Number joystick);
Number JoystickAxisY(Number joystick);
Number JoystickAxisZ(Number joystick);
Number JoystickAxisRX(Number joystick);
Number JoystickAxisRY(Number joystick);
Number JoystickAxisRZ(Number joystick);
// The first hat: -1, 0 or 1 (right and down are positive); 0 when centred.
Number JoystickHatX(Number joystick);
Number JoystickHatY(Number joystick);
Number JoystickButton(Number joystick, Number button);
// Joystick 0 as a digital pad: directions -1, 0 or 1 and buttons 0 and 1.
void JoystickDigital(Number& x, Number& y, Number& button0, Number& button1);
// No force feedback on the desktop; answers 1.
Number ForceFeedbackCommand(Number a, Number b, Number c);
