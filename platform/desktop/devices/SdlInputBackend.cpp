/*
 * SdlBackend passes each InputBackend call on to SDL 1.2. The joystick reads answer 0 or centred
 * for an axis, button or hat that the stick does not have, so InputDevice can ask every stick for
 * 6 axes, 32 buttons and 4 hats.
 */
#include "platform/desktop/devices/InputBackend.h"

namespace {

class SdlBackend final : public InputBackend {
 public:
  void StartJoystickSubsystem() override { SDL_Init(SDL_INIT_JOYSTICK); }
  void PumpEvents() override { SDL_PumpEvents(); }
  const uint8_t* KeyState(int* count) override { return SDL_GetKeyState(count); }
  uint8_t RelativeMouseState(int* dx, int* dy) override { return SDL_GetRelativeMouseState(dx, dy); }
  uint8_t MouseState(int* x, int* y) override { return SDL_GetMouseState(x, y); }
  void ShowCursor(int show) override { SDL_ShowCursor(show); }

  int JoystickCount() override { return SDL_NumJoysticks(); }
  SDL_Joystick* OpenJoystick(int index) override { return SDL_JoystickOpen(index); }
  // The end shuts SDL down before it closes the input device; SDL's
  // joystick shutdown has then released every handle already.
  void CloseJoystick(SDL_Joystick* joystick) override {
    // The check skips SDL_JoystickClose once the joystick subsystem is no longer initialised.
    if (SDL_WasInit(SDL_INIT_JOYSTICK) != 0) SDL_JoystickClose(joystick);
  }
  const char* JoystickName(int index) override { return SDL_JoystickName(index); }
  int16_t JoystickAxis(SDL_Joystick* joystick, int axis) override {
    // A stick with 2 axes answers 0 for axes 2 to 5.
    return axis < SDL_JoystickNumAxes(joystick) ? SDL_JoystickGetAxis(joystick, axis) : 0;
  }
  uint8_t JoystickButton(SDL_Joystick* joystick, int button) override {
    return button < SDL_JoystickNumButtons(joystick) ? SDL_JoystickGetButton(joystick, button) : 0;
  }
  uint8_t JoystickHat(SDL_Joystick* joystick, int hat) override {
    return hat < SDL_JoystickNumHats(joystick) ? SDL_JoystickGetHat(joystick, hat) : SDL_HAT_CENTERED;
  }
};

}  // namespace

InputBackend& SdlInputBackend() {
  // A function-local static: one backend, made on the first call, kept until the program exits.
  static SdlBackend backend;
  return backend;
}
