/*
 * Answers the input commands by asking the input device on every call: held keys, typed
 * characters, a mouse snapshot, and joystick state read afresh into a JoystickState for each
 * query. Axes are scaled to -1..1, hats become -1, 0 or 1 from a few exact values, and the digital
 * pad divides the first joystick's axes by a fixed threshold.
 */
#include "platform/desktop/commands/InputCommands.h"

#include <algorithm>
#include <cstring>

#include "platform/desktop/devices/InputDevice.h"
#include "runtime/core/NumberConvert.h"
#include "runtime/core/StartSettings.h"

namespace {

// strnlen stops here, so a longer or unterminated name is cut to 511 characters.
constexpr size_t kJoystickNameMax = 511;
// The digital pad counts a stick as pushed from this deflection on.
constexpr Number kDigitalThreshold = 30000;

Number Truth(bool value) { return value ? 1 : 0; }

JoystickState ReadJoystick(Number joystick) {
  JoystickState state;
  gInputDevice->ReadJoystick(ToInt(joystick), state);
  return state;
}

Number Axis(Number joystick, int axis) {
  // Dividing by 32767 puts a raw axis at about -1..1; a raw -32768 falls just below -1, and the
  // clamp brings it back to -1.
  const Number value = static_cast<Number>(ReadJoystick(joystick).axes[axis]) / 32767;
  return std::clamp<Number>(value, -1, 1);
}

}  // namespace

// The mask keeps only the low byte, so scan code 257 reads key 1.
Number KeyDown(Number scanCode) { return Truth(gInputDevice->ScanCodeHeld(ToInt(scanCode) & 255)); }

StringValue InKeyCommand() {
  const char text[2] = {static_cast<char>(gInputDevice->KeyChar()), 0};
  return StringValue(text);
}

Number QueryMouse(Number index) {
  MouseSnapshot mouse;
  gInputDevice->ReadMouse(mouse);
  switch (ToInt(index)) {
    case 0: return mouse.dx;
    case 1: return mouse.dy;
    case 2: return mouse.wheel;
    case 3: return mouse.left;
    case 4: return mouse.right;
    case 5: return mouse.middle;
    default: return 0;
  }
}

void ReadMouseState(Number& x, Number& y, Number& left, Number& right) {
  MouseSnapshot mouse;
  gInputDevice->ReadMouse(mouse);
  // The max with 0 keeps the clamp range valid when a screen size is 0.
  const int maxX = std::max(gStartSettings.screenWidth - 1, 0);
  const int maxY = std::max(gStartSettings.screenHeight - 1, 0);
  const int mouseX = std::clamp(gInputDevice->MouseX(), 0, maxX);
  const int mouseY = std::clamp(gInputDevice->MouseY(), 0, maxY);
  // The clamped position is written back to the device, so the tracked position cannot drift
  // outside the screen.
  gInputDevice->SetMousePosition(mouseX, mouseY);
  x = mouseX;
  y = mouseY;
  left = mouse.left;
  right = mouse.right;
}

void ShowMouseCommand(Number show) { gInputDevice->ShowCursor(show != 0); }

void SetMousePosition(Number x, Number y) { gInputDevice->SetMousePosition(ToInt(x), ToInt(y)); }

Number JoystickCount() { return gInputDevice->JoystickCount(); }

StringValue JoystickName(Number joystick) {
  const char* name = gInputDevice->JoystickName(ToInt(joystick));
  StringValue text;
  if (name != nullptr) {
    const uint32_t length = static_cast<uint32_t>(strnlen(name, kJoystickNameMax));
    char* buffer = text.Buffer(length);
    memcpy(buffer, name, length);
    buffer[length] = 0;
    text.RefreshLength();
  }
  return text;
}

Number JoystickAxisX(Number joystick) { return Axis(joystick, 0); }
Number JoystickAxisY(Number joystick) { return Axis(joystick, 1); }
Number JoystickAxisZ(Number joystick) { return Axis(joystick, 2); }
Number JoystickAxisRX(Number joystick) { return Axis(joystick, 3); }
Number JoystickAxisRY(Number joystick) { return Axis(joystick, 4); }
Number JoystickAxisRZ(Number joystick) { return Axis(joystick, 5); }

Number JoystickHatX(Number joystick) {
  // Only the exact values 9000 and 27000 count; any other hat value answers 0.
  switch (ReadJoystick(joystick).hats[0]) {
    case 9000: return 1;
    case 27000: return -1;
    default: return 0;
  }
}

Number JoystickHatY(Number joystick) {
  switch (ReadJoystick(joystick).hats[0]) {
    case 0: return -1;
    case 18000: return 1;
    default: return 0;
  }
}

Number JoystickButton(Number joystick, Number button) {
  const int b = ToInt(button);
  // A button number outside the state's table answers 0 without reading the joystick.
  if (!InRange(b, JoystickState::kButtons)) return 0;
  return ReadJoystick(joystick).buttons[b];
}

void JoystickDigital(Number& x, Number& y, Number& button0, Number& button1) {
  const JoystickState state = ReadJoystick(0);
  // The quotient reaches 1 in magnitude only from a deflection of 30000 on, and ToInt turns it
  // into the pad's whole value; only joystick 0 is read.
  x = ToInt(state.axes[0] / kDigitalThreshold);
  y = ToInt(state.axes[1] / kDigitalThreshold);
  button0 = state.buttons[0];
  button1 = state.buttons[1];
}

Number ForceFeedbackCommand(Number, Number, Number) { return 1; }
