// The desktop keyboard, mouse and joysticks. Keys are polled, not taken from
// events: the language's key numbers are PC scan codes (set 1, extended keys
// + 128) that a table maps to SDL key symbols. Mouse motion is latched once
// per frame.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/desktop/devices/InputBackend.h"

// Scan code → SDL key symbol. Unmapped codes hold 255, a key no ordinary
// keyboard produces, so they never read as held.
class ScanCodeKeyTable {
 public:
  static constexpr int kSize = 256;
  static constexpr uint16_t kUnmapped = 255;

  ScanCodeKeyTable();
  uint16_t operator[](int scanCode) const { return keys_[scanCode & 255]; }

 private:
  uint16_t keys_[kSize];
};

struct MouseSnapshot {
  int16_t left, right, middle;
  int16_t dx, dy;
  int16_t wheel;  // +1 up, -1 down, 0
};

// Hat values are hundredths of a degree clockwise from up; centred is
// kHatCentred, so that no stick reads as held up by default.
struct JoystickState {
  static constexpr int kAxes = 6;
  static constexpr int kSliders = 2;
  static constexpr int kHats = 4;
  static constexpr int kButtons = 32;
  static constexpr int32_t kHatCentred = -1;

  int32_t axes[kAxes];
  int32_t sliders[kSliders];
  int32_t hats[kHats];
  uint8_t buttons[kButtons];
};

class InputDevice {
 public:
  static constexpr int kMaxJoysticks = 10;
  // Scan codes of the keys the runtime itself looks at.
  static constexpr int kScanEscape = 1;
  static constexpr int kScanBackspace = 14;
  static constexpr int kScanEnter = 28;
  static constexpr int kScanLeftShift = 42;
  static constexpr int kScanRightShift = 54;
  static constexpr int kScanLeftAlt = 56;
  static constexpr int kScanF4 = 62;
  static constexpr int kScanKeypadEnter = 156;

  // Mouse at 100, 100; starts the joystick subsystem.
  explicit InputDevice(InputBackend& backend);

  // Key table built, cursor hidden, up to 10 joysticks opened.
  void Setup();
  // Cursor shown again when hidden, opened joysticks closed.
  void Close();

  void PumpEvents();
  // The present call's pump: events pumped, then the next mouse read
  // latches new motion.
  void PumpForNewFrame();

  // Whether the key of a scan code (low 8 bits) is held, after a pump.
  bool ScanCodeHeld(int scanCode);
  // Whether any key of scan codes 0..254 is held, after a pump.
  bool AnyScanCodeHeld();
  // The character a key types, or 0.
  int ScanCodeChar(int scanCode) const;
  // The character typed now, once per press, or 0.
  int KeyChar();

  void ReadMouse(MouseSnapshot& snapshot);
  int MouseX() const { return mouseX_; }
  int MouseY() const { return mouseY_; }
  void SetMousePosition(int x, int y);
  bool CursorVisible() const { return cursorVisible_; }
  void ShowCursor(bool show);

  int JoystickCount() const { return joystickCount_; }
  // Joystick i's SDL name, or null when i is not an open joystick.
  const char* JoystickName(int index);
  // An index that is not an open joystick reads all zero, hats centred.
  void ReadJoystick(int index, JoystickState& state);

 private:
  const uint8_t* HeldKeys(int* count);
  bool KeyHeld(const uint8_t* keys, int count, int scanCode) const;

  InputBackend& backend_;
  int mouseX_ = 100;
  int mouseY_ = 100;
  SDL_Joystick* joysticks_[kMaxJoysticks] = {};
  bool cursorVisible_ = false;
  int joystickCount_ = 0;
  bool newFrame_ = true;
  int16_t latchedDx_ = 0;
  int16_t latchedDy_ = 0;
  int16_t latchedWheel_ = 0;
  ScanCodeKeyTable keyTable_;
  uint8_t lastChar_ = 0;  // the character typed last, so a held key types once
};

extern InputDevice* gInputDevice;

// Start-up: creates gInputDevice over SDL.
void CreateInputDevice();
// End: closes and deletes gInputDevice, when there is one.
void CloseInputDevice();
