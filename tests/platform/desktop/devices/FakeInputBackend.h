// A keyboard, mouse and joysticks that tests set by hand, standing in for SDL.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop/devices/InputBackend.h"

class FakeInputBackend final : public InputBackend {
 public:
  struct Stick {
    std::string name;
    int16_t axes[6] = {};
    uint8_t buttons[32] = {};
    uint8_t hat = SDL_HAT_CENTERED;
  };

  // SDL key symbols held now.
  uint8_t keys[SDLK_LAST] = {};
  // Motion reported by the next relative read (then consumed, as SDL does).
  int pendingDx = 0, pendingDy = 0;
  uint8_t buttons = 0;
  int absoluteX = 0, absoluteY = 0;
  std::vector<int> cursorCalls;
  std::vector<Stick> sticks;
  int openCount = 0, closeCount = 0, buttonReads = 0, pumps = 0;

  void Hold(int sdlKey) { keys[sdlKey] = 1; }
  void ReleaseAll() { std::fill(std::begin(keys), std::end(keys), 0); }

  void StartJoystickSubsystem() override {}
  void PumpEvents() override { ++pumps; }
  const uint8_t* KeyState(int* count) override {
    *count = SDLK_LAST;
    return keys;
  }
  uint8_t RelativeMouseState(int* dx, int* dy) override {
    *dx = pendingDx;
    *dy = pendingDy;
    pendingDx = pendingDy = 0;
    return buttons;
  }
  uint8_t MouseState(int* x, int* y) override {
    *x = absoluteX;
    *y = absoluteY;
    return buttons;
  }
  void ShowCursor(int show) override { cursorCalls.push_back(show); }

  int JoystickCount() override { return static_cast<int>(sticks.size()); }
  SDL_Joystick* OpenJoystick(int index) override {
    ++openCount;
    return Handle(index);
  }
  void CloseJoystick(SDL_Joystick*) override { ++closeCount; }
  const char* JoystickName(int index) override { return sticks[index].name.c_str(); }
  int16_t JoystickAxis(SDL_Joystick* joystick, int axis) override { return StickOf(joystick).axes[axis]; }
  uint8_t JoystickButton(SDL_Joystick* joystick, int button) override {
    ++buttonReads;
    return StickOf(joystick).buttons[button];
  }
  uint8_t JoystickHat(SDL_Joystick* joystick, int hat) override {
    return hat == 0 ? StickOf(joystick).hat : SDL_HAT_CENTERED;
  }

 private:
  // Handles are addresses inside the stick list, never dereferenced as SDL's.
  SDL_Joystick* Handle(int index) { return reinterpret_cast<SDL_Joystick*>(&sticks[index]); }
  Stick& StickOf(SDL_Joystick* joystick) { return *reinterpret_cast<Stick*>(joystick); }
};
