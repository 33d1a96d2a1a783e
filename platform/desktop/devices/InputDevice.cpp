/*
 * Polls the keyboard, mouse and joysticks through an InputBackend. Scan codes go through keyTable_
 * to SDL key symbols, which then index SDL's held-key array. Mouse motion is taken once per frame:
 * PumpForNewFrame sets newFrame_, the next ReadMouse latches dx, dy and wheel, and later reads
 * repeat them. The constructor starts the joystick subsystem, Setup opens the sticks and Close
 * releases them; CreateInputDevice and CloseInputDevice own gInputDevice.
 */
#include "platform/desktop/devices/InputDevice.h"

#include <algorithm>

#include "runtime/core/NumberConvert.h"

InputDevice* gInputDevice = nullptr;

namespace {

// Narrows to the snapshot's 16 bits, e.g. 40000 becomes 32767.
int16_t ClampToInt16(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

// Summed in 64 bits, so INT32_MAX plus 5 stays INT32_MAX rather than wrapping.
int AddSaturating(int position, int delta) {
  const int64_t sum = static_cast<int64_t>(position) + delta;
  return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// SDL's hat bits as hundredths of a degree clockwise from up.
int32_t HatAngle(uint8_t hat) {
  // Only the eight exact hat values map; any other bit mix reads centred.
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return JoystickState::kHatCentred;
  }
}

}  // namespace

InputDevice::InputDevice(InputBackend& backend) : backend_(backend) { backend_.StartJoystickSubsystem(); }

void InputDevice::Setup() {
  keyTable_ = ScanCodeKeyTable();
  cursorVisible_ = false;
  backend_.ShowCursor(0);
  // A negative count opens none, and more than 10 sticks opens only the first 10.
  joystickCount_ = std::clamp(backend_.JoystickCount(), 0, kMaxJoysticks);
  for (int i = 0; i < joystickCount_; ++i) joysticks_[i] = backend_.OpenJoystick(i);
}

void InputDevice::Close() {
  ShowCursor(true);
  // Walks every slot rather than joystickCount_, leaving all of them null.
  for (SDL_Joystick*& joystick : joysticks_) {
    if (joystick != nullptr) backend_.CloseJoystick(joystick);
    joystick = nullptr;
  }
  joystickCount_ = 0;
}

void InputDevice::PumpEvents() { backend_.PumpEvents(); }

void InputDevice::PumpForNewFrame() {
  backend_.PumpEvents();
  newFrame_ = true;
}

const uint8_t* InputDevice::HeldKeys(int* count) {
  backend_.PumpEvents();
  *count = 0;
  const uint8_t* keys = backend_.KeyState(count);
  // With no array, a count of 0 keeps KeyHeld from indexing keys at all.
  if (keys == nullptr) *count = 0;
  return keys;
}

bool InputDevice::KeyHeld(const uint8_t* keys, int count, int scanCode) const {
  const int key = keyTable_[scanCode];
  // Key 255 can still come from a keyboard with a world key there.
  if (key == ScanCodeKeyTable::kUnmapped) return false;
  return key < count && keys[key] != 0;
}

bool InputDevice::ScanCodeHeld(int scanCode) {
  int count;
  const uint8_t* keys = HeldKeys(&count);
  return KeyHeld(keys, count, scanCode);
}

bool InputDevice::AnyScanCodeHeld() {
  int count;
  const uint8_t* keys = HeldKeys(&count);
  // Scan code 255 is not tested.
  for (int code = 0; code < 255; ++code)
    if (KeyHeld(keys, count, code)) return true;
  return false;
}

int InputDevice::ScanCodeChar(int scanCode) const {
  scanCode &= 255;
  // Backspace and both Enter keys are chosen by scan code before the table is consulted.
  if (scanCode == kScanBackspace) return '\b';
  if (scanCode == kScanEnter || scanCode == kScanKeypadEnter) return '\n';
  const int key = keyTable_[scanCode];
  // Printable SDL symbols equal their ASCII codes: scan 30 maps to SDLK_a, so it types 'a'.
  if (key == '\b' || key == '\n' || (key >= 32 && key <= 127)) return key;
  return 0;
}

int InputDevice::KeyChar() {
  int count;
  const uint8_t* keys = HeldKeys(&count);
  int ch = 0;
  // The lowest held scan code that has a character wins.
  for (int code = 0; code < 255 && ch == 0; ++code)
    if (KeyHeld(keys, count, code)) ch = ScanCodeChar(code);
  const bool shift = KeyHeld(keys, count, kScanLeftShift) || KeyHeld(keys, count, kScanRightShift);
  if (shift && ch >= 'a' && ch <= 'z') ch -= 32;
  // A held key types once: holding 'a' gives 'a', then 0 on each later call. A call with nothing
  // held sets lastChar_ back to 0, so the next press types again. Adding Shift turns 'a' into 'A',
  // which differs, so it types.
  if (ch == lastChar_) return 0;
  lastChar_ = static_cast<uint8_t>(ch);
  return ch;
}

void InputDevice::ReadMouse(MouseSnapshot& snapshot) {
  snapshot.dx = latchedDx_;
  snapshot.dy = latchedDy_;
  snapshot.wheel = latchedWheel_;
  backend_.PumpEvents();
  int rx = 0, ry = 0;
  const uint8_t buttons = backend_.RelativeMouseState(&rx, &ry);
  snapshot.left = (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
  snapshot.right = (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) != 0;
  snapshot.middle = (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE)) != 0;
  if (!newFrame_) return;

  // The first read of a frame takes its motion; later reads repeat it.
  newFrame_ = false;
  // A visible cursor takes SDL's absolute position; a hidden one moves by the summed relative
  // motion.
  if (cursorVisible_) {
    backend_.MouseState(&mouseX_, &mouseY_);
  } else {
    mouseX_ = AddSaturating(mouseX_, rx);
    mouseY_ = AddSaturating(mouseY_, ry);
  }
  snapshot.dx = latchedDx_ = ClampToInt16(rx);
  snapshot.dy = latchedDy_ = ClampToInt16(ry);
  // Up takes precedence when both wheel bits are set.
  if (buttons & SDL_BUTTON(SDL_BUTTON_WHEELUP))
    latchedWheel_ = 1;
  else if (buttons & SDL_BUTTON(SDL_BUTTON_WHEELDOWN))
    latchedWheel_ = -1;
  else
    latchedWheel_ = 0;
  snapshot.wheel = latchedWheel_;
}

void InputDevice::SetMousePosition(int x, int y) {
  mouseX_ = x;
  mouseY_ = y;
}

void InputDevice::ShowCursor(bool show) {
  if (show == cursorVisible_) return;
  cursorVisible_ = show;
  backend_.ShowCursor(show ? 1 : 0);
}

const char* InputDevice::JoystickName(int index) {
  return InRange(index, joystickCount_) ? backend_.JoystickName(index) : nullptr;
}

void InputDevice::ReadJoystick(int index, JoystickState& state) {
  state = JoystickState{};
  for (int32_t& hat : state.hats) hat = JoystickState::kHatCentred;
  // A slot in range but never opened is null, so it reads as all zero.
  SDL_Joystick* joystick = InRange(index, kMaxJoysticks) ? joysticks_[index] : nullptr;
  if (joystick == nullptr) return;
  for (int axis = 0; axis < JoystickState::kAxes; ++axis) state.axes[axis] = backend_.JoystickAxis(joystick, axis);
  for (int button = 0; button < JoystickState::kButtons; ++button)
    state.buttons[button] = backend_.JoystickButton(joystick, button) != 0;
  for (int hat = 0; hat < JoystickState::kHats; ++hat) state.hats[hat] = HatAngle(backend_.JoystickHat(joystick, hat));
}

// Wraps the one SDL backend, which lives until the program ends.
void CreateInputDevice() { gInputDevice = new InputDevice(SdlInputBackend()); }

void CloseInputDevice() {
  if (gInputDevice == nullptr) return;
  // Closed before deletion, so the cursor is shown again and the sticks are released.
  gInputDevice->Close();
  delete gInputDevice;
  gInputDevice = nullptr;
}
