/*
 * Records each presented frame and each idle wait for tests to check, and passes a present on to
 * the application only when a test has made one.
 */
#include "tests/platform/handheld/commands/RuntimeStandIns.h"

#include "platform/handheld/HandheldApp.h"
#include "platform/handheld/HandheldDisplay.h"
#include "platform/handheld/commands/InputWaits.h"

HandheldApp* gHandheldApp = nullptr;

namespace standin {

std::vector<Presented> presented;
int idleCalls = 0;

void Forget() {
  presented.clear();
  idleCalls = 0;
}

}  // namespace standin

void PresentFrame() {
  // The alpha level is recorded before SetAlphaMode(0) clears it; without a back buffer the
  // recorded pixel is 0.
  const uint16_t first = gDisplay.backBuffer != nullptr ? gDisplay.backBuffer[0] : 0;
  standin::presented.push_back({first, gDisplay.alphaLevel});
  gDisplay.SetAlphaMode(0);
  if (gHandheldApp != nullptr) gHandheldApp->PresentBackBuffer();
}

void IdleUntilInput() {
  // Each idle counts once and sleeps 30 ms.
  ++standin::idleCalls;
  Sleep(30);
}
