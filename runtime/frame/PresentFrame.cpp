/*
 * Presents each frame. It first pumps input and ends the program when the end keys are held or
 * showing the frame fails. It then resets the shadow pass, alpha mode, background, viewport and 3D
 * texture flag for the next frame.
 */
#include "runtime/frame/PresentFrame.h"

#include "engine3d/Commands3D.h"
#include "engine3d/Rainbows3D.h"
#include "runtime/devices/InputDevice.h"
#include "runtime/frame/EndProgram.h"
#include "runtime/frame/EscapeKey.h"
#include "runtime/frame/FrameClock.h"
#include "runtime/frame/RuntimeErrorState.h"
#include "runtime/screen2d/OpenGLRainbows.h"
#include "runtime/values/NumberConvert.h"

// Only Escape depends on this flag; Left Alt with F4 always ends the program.
bool EscapeEndsFlag = true;

void SetEscapeEnds(Number value) { EscapeEndsFlag = value != 0; }

namespace {

constexpr int kScanEscape = 1;
constexpr int kScanLeftAlt = 56;
constexpr int kScanF4 = 62;

[[noreturn]] void EndFromFrame() {
  SetRuntimeError(kErrorPlainEnd);
  EndProgram();
}

bool EndKeysHeld() {
  if (gInputDevice == nullptr) return false;
  if (EscapeEndsFlag && gInputDevice->ScanCodeHeld(kScanEscape)) return true;
  return gInputDevice->ScanCodeHeld(kScanLeftAlt) && gInputDevice->ScanCodeHeld(kScanF4);
}

}  // namespace

void PresentFrame() {
  StampPresent();
  // Input is pumped before the end keys are tested, so their held state reflects this frame.
  if (gInputDevice != nullptr) gInputDevice->PumpForNewFrame();
  if (EndKeysHeld()) EndFromFrame();
  gEngine3D->SetShadowPass(0);
  // A ShowFrame result of 0 ends the program just as the end keys do.
  if (gScreen->ShowFrame() == 0.0) EndFromFrame();
  gScreen->SetAlphaMode(0);
  gScreen->DrawBackground(0);
  gScreen->SetViewport(0, 0, 0, 0);
  SetTextureFlag3D(0);
}

void SetFrameLimit(Number fps) { gScreen->SetFrameLimit(ToInt(fps)); }
