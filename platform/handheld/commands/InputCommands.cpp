// Keys, the emulated joystick and the pen as the mouse.
#include "platform/handheld/commands/InputCommands.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/handheld/HandheldApp.h"
#include "platform/handheld/KeyCapture.h"
#include "platform/handheld/PointerState.h"
#include "platform/handheld/Vibration.h"
#include "platform/handheld/commands/RuntimeLinks.h"
#include "runtime/core/NumberConvert.h"

namespace {

// Scan codes of the keys that make the emulated joystick.
constexpr int kKeyUp = 200, kKeyDown = 208, kKeyLeft = 203, kKeyRight = 205;
constexpr int kButtonKeys[] = {199, 207, 210, 211, 29};  // Home, End, Insert, Delete, left Ctrl

Number Truth(bool value) { return value ? 1 : 0; }

// Each read refreshes the key array first.
int Held(int scanCode) {
  PollKeys(gKeyCapture);
  return IsKeyDown(gKeyCapture, scanCode);
}

Number EmulatedX() { return static_cast<Number>(Held(kKeyRight) - Held(kKeyLeft)); }
Number EmulatedY() { return static_cast<Number>(Held(kKeyDown) - Held(kKeyUp)); }

Number EmulatedButton(int32_t button) {
  if (!InRange(button, std::size(kButtonKeys))) return 0;
  return Truth(Held(kButtonKeys[button]) != 0);
}

// The pen as the window last reported it, in screen coordinates.
void ReadPen() {
  if (gHandheldApp != nullptr) gHandheldApp->PumpMessages();
  UpdatePointerState(0);
}

// A NaN strength is 0, whichever of the two it is.
Number Strength(Number value) { return std::isnan(value) ? 0 : value; }

}  // namespace

Number KeyDown(Number scanCode) {
  // Negative numbers read key 0.
  return Truth(Held(static_cast<int>(ToUint(scanCode) & 255)) != 0);
}

StringValue InKeyCommand() { return StringValue(); }

Number QueryMouse(Number index) {
  ReadPen();
  if (std::isnan(index)) return 0;  // no index, where a bare conversion would give 0
  switch (ToInt(index)) {
    case 0: return gPointer.dx;
    case 1: return gPointer.dy;
    case 3: return gPointer.left;
    case 4: return gPointer.right;
    default: return 0;
  }
}

void ReadMouseState(Number& x, Number& y, Number& left, Number& right) {
  ReadPen();
  x = gPointer.screenX;
  y = gPointer.screenY;
  left = gPointer.left;
  right = gPointer.right;
}

void ShowMouseCommand(Number) {}

void SetMousePosition(Number x, Number y) {
  SetPointerPosition(static_cast<int16_t>(ToInt(x)), static_cast<int16_t>(ToInt(y)));
}

Number JoystickCount() { return 1; }
StringValue JoystickName(Number) { return StringValue("PDA"); }
Number JoystickAxisX(Number) { return EmulatedX(); }
Number JoystickAxisY(Number) { return EmulatedY(); }
Number JoystickAxisZ(Number) { return 0; }
Number JoystickHatX(Number) { return EmulatedX(); }
Number JoystickHatY(Number) { return EmulatedY(); }
Number JoystickButton(Number, Number button) { return EmulatedButton(ToInt(button)); }

void JoystickDigital(Number& x, Number& y, Number& button0, Number& button1) {
  x = EmulatedX();
  y = EmulatedY();
  button0 = EmulatedButton(0);
  button1 = EmulatedButton(1);
}

Number ForceFeedbackCommand(Number, Number duration, Number strength1, Number strength2) {
  VibrateDevice(ToInt(duration), static_cast<float>(std::max(Strength(strength1), Strength(strength2))));
  return 1;
}
