// The handheld's part of the orderly end. The Back key can end the program
// during start-up, so every step copes with what was never made.
#include "netgame/NetSession.h"
#include "platform/handheld/HandheldRuntime.h"
#include "platform/handheld/sound/SoundSlots.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/files/MediaResolvers.h"

namespace {

constexpr DWORD kQuitGrace = 200;

// Written at every end, whatever the debug setting.
void WriteEndBlock() {
  const RuntimeErrorState& state = gRuntimeErrorState;
  WriteErrorLog("Errorline");
  WriteErrorLogNumber(state.errorLine);
  WriteErrorLog("Last line");
  WriteErrorLogNumber(state.currentLine);
  WriteErrorLog("Code");
  WriteErrorLogNumber(state.errorCode);
}

}  // namespace

void ReleaseRuntimeServices() {
  ReleaseMediaResolvers();
  StopNetSession();
  // The mixing thread reads the sound slots' samples: it stops here, before
  // any slot or device state is torn down at exit.
  gMixer.Close();
}

void HandheldTeardown() {
  WriteErrorLog("__EndProgram");
  if (gHandheldApp != nullptr) gHandheldApp->SetFullScreen(0);
  PostQuitMessage(0);
  WriteEndBlock();
  ReleaseRuntimeServices();
  delete gHandheldApp;
  gHandheldApp = nullptr;
  PostQuitMessage(0);
  Sleep(kQuitGrace);
  InvalidateRect(nullptr, nullptr, TRUE);
}
