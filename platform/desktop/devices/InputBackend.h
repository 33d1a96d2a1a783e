// The SDL calls the input device makes, behind one interface so that tests
// can stand in their own key array, mouse and joysticks.
#pragma once

#include <SDL.h>

#include <cstdint>

class InputBackend {
 public:
  virtual ~InputBackend() = default;

  virtual void StartJoystickSubsystem() = 0;
  virtual void PumpEvents() = 0;
  // The held-key array indexed by SDL key symbol, and its length.
  virtual const uint8_t* KeyState(int* count) = 0;
  // Motion since the last call; the result holds the SDL button bits.
  virtual uint8_t RelativeMouseState(int* dx, int* dy) = 0;
  virtual uint8_t MouseState(int* x, int* y) = 0;
  virtual void ShowCursor(int show) = 0;

  virtual int JoystickCount() = 0;
  virtual SDL_Joystick* OpenJoystick(int index) = 0;
  virtual void CloseJoystick(SDL_Joystick* joystick) = 0;
  virtual const char* JoystickName(int index) = 0;
  virtual int16_t JoystickAxis(SDL_Joystick* joystick, int axis) = 0;
  virtual uint8_t JoystickButton(SDL_Joystick* joystick, int button) = 0;
  // SDL hat bits (SDL_HAT_UP, ..); SDL_HAT_CENTERED for a stick without hats.
  virtual uint8_t JoystickHat(SDL_Joystick* joystick, int hat) = 0;
};

// The backend of the running program: plain SDL 1.2.
InputBackend& SdlInputBackend();
