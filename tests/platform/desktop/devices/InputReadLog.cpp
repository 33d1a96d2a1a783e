/*
 * Wraps the SDL input backend so that each key-state and relative-mouse read is written as one
 * line to a log file, stamped with gFrameClock.newerPresent, while every call still goes on to SDL
 * unchanged. LogInputReads installs it by replacing the global input device, and LogFrameStart
 * adds frame marker lines to the same file.
 */
#include "InputReadLog.h"

#include <cstdio>

#include "platform/desktop/FrameClock.h"
#include "platform/desktop/devices/InputDevice.h"

namespace {

class LoggingBackend final : public InputBackend {
 public:
  explicit LoggingBackend(FILE* log) : log_(log) {}

  void StartJoystickSubsystem() override { sdl_.StartJoystickSubsystem(); }
  void PumpEvents() override { sdl_.PumpEvents(); }
  const uint8_t* KeyState(int* count) override {
    const uint8_t* keys = sdl_.KeyState(count);
    fprintf(log_, "keys %.0f", gFrameClock.newerPresent);
    // The null check keeps a failed key read from being walked; only held keys are listed, as SDL
    // key numbers.
    for (int key = 0; keys != nullptr && key < *count; ++key)
      if (keys[key] != 0) fprintf(log_, " %d", key);
    fputc('\n', log_);
    // Each line is flushed at once so that a reader of the file sees a read as soon as it happens.
    fflush(log_);
    return keys;
  }
  uint8_t RelativeMouseState(int* dx, int* dy) override {
    const uint8_t buttons = sdl_.RelativeMouseState(dx, dy);
    fprintf(log_, "mouse %.0f %d %d %d\n", gFrameClock.newerPresent, buttons, *dx, *dy);
    fflush(log_);
    return buttons;
  }
  uint8_t MouseState(int* x, int* y) override { return sdl_.MouseState(x, y); }
  void ShowCursor(int show) override { sdl_.ShowCursor(show); }

  int JoystickCount() override { return sdl_.JoystickCount(); }
  SDL_Joystick* OpenJoystick(int index) override { return sdl_.OpenJoystick(index); }
  void CloseJoystick(SDL_Joystick* joystick) override { sdl_.CloseJoystick(joystick); }
  const char* JoystickName(int index) override { return sdl_.JoystickName(index); }
  int16_t JoystickAxis(SDL_Joystick* joystick, int axis) override { return sdl_.JoystickAxis(joystick, axis); }
  uint8_t JoystickButton(SDL_Joystick* joystick, int button) override {
    return sdl_.JoystickButton(joystick, button);
  }
  uint8_t JoystickHat(SDL_Joystick* joystick, int hat) override { return sdl_.JoystickHat(joystick, hat); }

 private:
  InputBackend& sdl_ = SdlInputBackend();
  FILE* log_;
};

FILE* gLog = nullptr;

}  // namespace

void LogFrameStart() {
  // Does nothing until LogInputReads has opened a log.
  if (gLog == nullptr) return;
  fputs("frame\n", gLog);
  fflush(gLog);
}

void LogInputReads(const char* path) {
  FILE* log = fopen(path, "w");
  // If the file cannot be opened, the start-up device stays in place and nothing is logged.
  if (log == nullptr) return;
  gLog = log;
  // Static because the new device keeps a reference to it for the rest of the run.
  static LoggingBackend backend(log);
  // Closing the start-up device would show the cursor and so end SDL's
  // relative mouse mode; it holds no joystick here, so dropping it is enough.
  delete gInputDevice;
  gInputDevice = new InputDevice(backend);
  gInputDevice->Setup();
}
