// The language's keyboard, mouse and joystick queries: the same commands on
// every platform, each implemented by its platform's command layer. Key
// numbers are scan codes; index, key and button arguments are truncated.
#pragma once

#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

// 1 while the key of scan code n is held.
Number KeyDown(Number scanCode);
// The character typed now as a one-letter text; "" when none.
StringValue InKeyCommand();

// 0: dx, 1: dy, 3: left, 4: right button; what a platform lacks answers 0.
Number QueryMouse(Number index);
void ReadMouseState(Number& x, Number& y, Number& left, Number& right);
void ShowMouseCommand(Number show);
// Moves the tracked position only.
void SetMousePosition(Number x, Number y);

Number JoystickCount();
StringValue JoystickName(Number joystick);
// Axes and the first hat: -1..1, right and down positive.
Number JoystickAxisX(Number joystick);
Number JoystickAxisY(Number joystick);
Number JoystickAxisZ(Number joystick);
Number JoystickHatX(Number joystick);
Number JoystickHatY(Number joystick);
Number JoystickButton(Number joystick, Number button);
// Joystick 0 as a digital pad: directions -1, 0 or 1 and buttons 0 and 1.
void JoystickDigital(Number& x, Number& y, Number& button0, Number& button1);
