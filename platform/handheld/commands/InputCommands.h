// The language's keyboard, mouse and joystick queries on the handheld. The
// pen stands in for the mouse and the arrow keys with a few others for one
// joystick; there is no character query. Key, index and button numbers are
// truncated toward zero.
#pragma once

#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

// 1 while the key of scan code n is held; negative n reads key 0, any other
// its low 8 bits.
Number KeyDown(Number scanCode);
// Always "": the handheld has no character query.
StringValue InKeyCommand();

// 0: pen dx, 1: pen dy (gathered while the pen is down since the last
// present), 3: left, 4: right button; anything else 0.
Number QueryMouse(Number index);
// The pen's screen position (not clamped) and the two buttons.
void ReadMouseState(Number& x, Number& y, Number& left, Number& right);
// The handheld has no cursor: does nothing.
void ShowMouseCommand(Number show);
// Moves the pen record only; nothing moves on the device.
void SetMousePosition(Number x, Number y);

// One emulated joystick; every joystick number reads it.
Number JoystickCount();
StringValue JoystickName(Number joystick);
// Right minus left, down minus up: -1, 0 or 1.
Number JoystickAxisX(Number joystick);
Number JoystickAxisY(Number joystick);
Number JoystickAxisZ(Number joystick);
Number JoystickHatX(Number joystick);
Number JoystickHatY(Number joystick);
// Buttons 0..4 (Home, End, Insert, Delete, left Ctrl); others 0.
Number JoystickButton(Number joystick, Number button);
void JoystickDigital(Number& x, Number& y, Number& button0, Number& button1);
// Vibrates for the duration in milliseconds at the greater of the two
// strengths (0..1); answers 1.
Number ForceFeedbackCommand(Number joystick, Number duration, Number strength1, Number strength2);
