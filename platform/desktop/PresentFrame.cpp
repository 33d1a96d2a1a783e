/*
 * Ends each frame: it stamps the clock, pumps input, ends the program on Escape (when enabled) or
 * Alt+F4, closes the shadow pass, shows the frame, and resets the alpha mode, background, viewport
 * and texture flag for the next frame.
 */
#include "platform/desktop/PresentFrame.h"

#include "engine3d/Commands3D.h"
#include "engine3d/Rainbows3D.h"
#include "platform/desktop/EscapeKey.h"
#include "platform/desktop/FrameClock.h"
#include "platform/desktop/devices/InputDevice.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/NumberConvert.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/screen2d/OpenGLRainbows.h"

bool EscapeEndsFlag = true;

void SetEscapeEnds(Number value) { EscapeEndsFlag = value != 0; }

namespace {

// With no input device yet, no key counts as held.
bool EndKeysHeld() {
  if (gInputDevice == nullptr) return false;
  if (EscapeEndsFlag && gInputDevice->ScanCodeHeld(InputDevice::kScanEscape)) return true;
  return gInputDevice->ScanCodeHeld(InputDevice::kScanLeftAlt) &&
         gInputDevice->ScanCodeHeld(InputDevice::kScanF4);
}

}  // namespace

void PresentFrame() {
  StampPresent();
  if (gInputDevice != nullptr) gInputDevice->PumpForNewFrame();
  if (EndKeysHeld()) EndProgramWithError(kErrorPlainEnd);
  gEngine3D->SetShadowPass(0);
  // A ShowFrame result of exactly 0 ends the program the same way the end keys do.
  if (gScreen->ShowFrame() == 0.0) EndProgramWithError(kErrorPlainEnd);
  gScreen->SetAlphaMode(0);
  gScreen->DrawBackground(0);
  gScreen->SetViewport(0, 0, 0, 0);
  SetTextureFlag3D(0);
}

void SetFrameLimit(Number fps) { gScreen->SetFrameLimit(ToInt(fps)); }
