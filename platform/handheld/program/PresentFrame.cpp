// The present call and the wait for input. Both are ways out of the program:
// the Back key (scan code 1) and a tap on the close button end it while the
// exit switch is on.
#include <GL/gl.h>

#include "platform/handheld/FrameCommands.h"
#include "platform/handheld/HandheldDisplay.h"
#include "platform/handheld/HandheldRuntime.h"
#include "platform/handheld/KeyCapture.h"
#include "platform/handheld/PointerState.h"
#include "platform/handheld/SoftRenderer2D.h"
#include "platform/handheld/commands/InputCommands.h"
#include "platform/handheld/variants/PlatformInfo.h"
#include "runtime/commands/MouseWatch.h"
#include "runtime/core/EndProgram.h"
#include "runtime/screen2d/OpenGLRainbows.h"
#include "runtime/values/StringValue.h"

namespace {

constexpr int32_t kBackScanCode = 1;
constexpr int32_t kCornerSize = 14;
constexpr int32_t kButtonInset = 15;  // the button's left edge from the right
constexpr int kIdlePasses = 8;
constexpr DWORD kIdleSleep = 30;

uint8_t gSmartphoneTestDone = 0;
uint8_t gSmartphone = 0;
MouseWatch gIdleMouse;

// Smartphones have no pen: the close button is neither drawn nor tapped.
void TestForSmartphone() {
  if (gSmartphoneTestDone) return;
  StringValue question("DEVICE");
  const StringValue answer = QueryPlatform(question);
  gSmartphone = CompareText(answer.CStr(), "SMARTPHONE") == 0 ? 1 : 0;
  gSmartphoneTestDone = 1;
}

bool BackKeyHeld() {
  PollKeys(gKeyCapture);
  return IsKeyDown(gKeyCapture, kBackScanCode) != 0;
}

// The button is drawn in screen coordinates, where the pen finds it: the
// script's viewport would move it or clip it away. The viewport stays.
void OfferCloseButton() {
  HandheldDisplay& display = gDisplay;
  if (gPointer.left != 0 && InExitCorner(gPointer.screenX, gPointer.screenY, display.width,
                                         display.height, display.landscape))
    EndProgram();
  const int32_t y = display.landscape ? display.height - kButtonInset : 1;
  // Put back field by field: a viewport wholly off the screen has an empty
  // clip, which SetSurfaceClip would read as the whole screen.
  const int32_t x0 = display.originX, y0 = display.originY, w = display.clipWidth, h = display.clipHeight;
  SetSurfaceClip(display, 0, 0, 0, 0);
  BlitSprite(CloseButtonSprite, display.width - kButtonInset, y);
  display.originX = x0;
  display.originY = y0;
  display.clipWidth = w;
  display.clipHeight = h;
}

// Any key held, scan codes 0 to 254.
bool AnyKeyHeld() {
  for (int32_t code = 0; code < 255; ++code) {
    PollKeys(gKeyCapture);
    if (IsKeyDown(gKeyCapture, code)) return true;
  }
  return false;
}

bool JoystickInput() {
  for (Number joystick = JoystickCount() - 1; joystick >= 0; --joystick) {
    for (Number button = 0; button < 32; ++button)
      if (JoystickButton(joystick, button) != 0) return true;
    if (JoystickAxisX(joystick) != 0 || JoystickAxisY(joystick) != 0 || JoystickAxisZ(joystick) != 0 ||
        JoystickHatX(joystick) != 0 || JoystickHatY(joystick) != 0)
      return true;
  }
  return false;
}

}  // namespace

bool InExitCorner(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t landscape) {
  if (x <= width - kCornerSize) return false;
  return landscape ? y > height - kCornerSize : y <= kCornerSize;
}

void PresentFrame() {
  TestForSmartphone();
  // Without a back buffer there is no GL context to flush.
  if (Used3DFlag && gDisplay.backBuffer != nullptr) {
    glFlush();
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  gDisplay.SetAlphaMode(0);
  // Each frame's GL drawing starts at full colour, as after the desktop's
  // present call.
  gScreen->SetAlphaMode(0);
  if (gHandheldApp->ExitAllowed()) {
    if (!gSmartphone) OfferCloseButton();
    if (BackKeyHeld()) EndProgram();
  }
  gFrameClock.olderPresent = gFrameClock.newerPresent;
  gFrameClock.newerPresent = gHandheldApp->Schedule().PreciseMilliseconds();
  gHandheldApp->PresentBackBuffer();
}

void IdleUntilInput() {
  for (int pass = 0; pass < kIdlePasses; ++pass) {
    gHandheldApp->PumpMessages();
    if (gHandheldApp->ExitAllowed()) {
      if (BackKeyHeld()) EndProgram();
      // The portrait corner, whatever the orientation and device.
      if (gPointer.left != 0 && InExitCorner(gPointer.screenX, gPointer.screenY, gDisplay.width, 0, 0))
        EndProgram();
    }
    if (AnyKeyHeld() || gIdleMouse.Changed() || JoystickInput()) return;
    Sleep(kIdleSleep);
  }
}
