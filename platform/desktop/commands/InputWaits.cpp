/*
 * Waits for input that keep the window answering: each pass pumps the screen's events and ends the
 * program when that pump answers 0. IdleUntilInput runs at most eight 30 ms passes and returns
 * early on a held key, a change seen by gIdleMouse or any active joystick. WaitKey repeats those
 * idles until KeyChar gives a character. WaitMouseButton first waits for every button to be
 * released, then for one to be pressed.
 */
#include "platform/desktop/commands/InputWaits.h"

#include <chrono>
#include <thread>

#include "platform/desktop/EscapeKey.h"
#include "platform/desktop/commands/InputCommands.h"
#include "platform/desktop/devices/InputDevice.h"
#include "runtime/commands/MouseWatch.h"
#include "runtime/core/EndProgram.h"
#include "runtime/screen2d/OpenGLRainbows.h"

namespace {

// 8 passes of 30 ms bound one idle at about 240 ms, plus the time the pumps take.
constexpr int kIdlePasses = 8;
constexpr auto kIdlePassLength = std::chrono::milliseconds(30);

bool JoystickActive(int joystick) {
  const Number j = joystick;
  for (int button = 0; button < JoystickState::kButtons; ++button)
    if (JoystickButton(j, button) != 0) return true;
  return JoystickAxisX(j) != 0 || JoystickAxisY(j) != 0 || JoystickAxisZ(j) != 0 || JoystickHatX(j) != 0 ||
         JoystickHatY(j) != 0;
}

bool AnyJoystickActive() {
  // Counts down from the last open joystick; with none open the loop does not run.
  for (int joystick = gInputDevice->JoystickCount() - 1; joystick >= 0; --joystick)
    if (JoystickActive(joystick)) return true;
  return false;
}

MouseWatch gIdleMouse;

bool AnyMouseButtonHeld() {
  MouseSnapshot mouse;
  gInputDevice->ReadMouse(mouse);
  return mouse.left != 0 || mouse.right != 0 || mouse.middle != 0;
}

}  // namespace

void IdleUntilInput() {
  for (int pass = 0; pass < kIdlePasses; ++pass) {
    if (gScreen->PumpEvents() == 0) EndProgram();
    // Marks a new frame, so that the next mouse read latches fresh motion.
    gInputDevice->PumpForNewFrame();
    // Checked before the any-key test, so Escape ends the program rather than only ending the
    // idle.
    if (EscapeEndsFlag && gInputDevice->ScanCodeHeld(InputDevice::kScanEscape)) EndProgram();
    if (gInputDevice->AnyScanCodeHeld()) return;
    if (gIdleMouse.Changed()) return;
    if (AnyJoystickActive()) return;
    std::this_thread::sleep_for(kIdlePassLength);
  }
}

void WaitKey() {
  while (gInputDevice->KeyChar() == 0) {
    if (gScreen->PumpEvents() == 0) EndProgram();
    IdleUntilInput();
  }
  // Ends on the first call that answers 0, which is the case while the same key is still held or
  // once no key is.
  while (gInputDevice->KeyChar() != 0) {
  }
}

void WaitMouseButton() {
  // Idle between reads in both phases, so that a quit request is taken
  // while a button is still held.
  while (AnyMouseButtonHeld()) IdleUntilInput();
  while (!AnyMouseButtonHeld()) IdleUntilInput();
}
