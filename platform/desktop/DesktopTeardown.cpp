#include "platform/desktop/DesktopTeardown.h"

#include <SDL/SDL.h>

#include "netgame/NetSession.h"
#include "platform/desktop/devices/InputDevice.h"
#include "platform/desktop/devices/SoundDevice.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/core/StartSettings.h"
#include "runtime/files/MediaResolvers.h"
#include "runtime/screen2d/OpenGLRainbows.h"

namespace {

// The five debug lines: "-End On Line", the error code, the error line
// minus 1, the current line and the second line value.
void WriteEndLines() {
  const RuntimeErrorState& state = gRuntimeErrorState;
  WriteErrorLog("-End On Line");
  WriteErrorLogNumber(state.errorCode);
  WriteErrorLogNumber(state.errorLine - 1);
  WriteErrorLogNumber(state.currentLine);
  WriteErrorLogNumber(state.secondLine);
}

}  // namespace

void DesktopTeardown() {
  StopAndFreeMusic();
  if (gStartSettings.debug != 0) WriteEndLines();
  SDL_WM_GrabInput(SDL_GRAB_OFF);
  SDL_Quit();
  // The GL context went with SDL: the screen's exit handler must not free
  // textures through it any more.
  gScreen->ScreenClosed();
  CloseInputDevice();
  ReleaseSoundDevice();
  StopNetSession();
  ReleaseMediaResolvers();
}
