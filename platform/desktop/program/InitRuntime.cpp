#include "platform/desktop/program/InitRuntime.h"

#include <SDL/SDL.h>
#include <unistd.h>

#include "netgame/NetSession.h"
#include "platform/desktop/DesktopTeardown.h"
#include "platform/desktop/FrameClock.h"
#include "platform/desktop/PresentFrame.h"
#include "platform/desktop/ProgramDirectory.h"
#include "platform/desktop/StaticConstruction.h"
#include "platform/desktop/commands/Commands2D.h"
#include "platform/desktop/devices/InputDevice.h"
#include "platform/desktop/devices/SoundDevice.h"
#include "runtime/commands/LoadingScreen.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/core/Isaac.h"
#include "runtime/core/StartSettings.h"
#include "runtime/files/MediaResolvers.h"
#include "runtime/screen2d/OpenGLRainbows.h"

int InitRuntime(const char* caption) {
  SetPlatformTeardown(DesktopTeardown);
  gCaption->Assign(caption);
  DeleteErrorLog();
  CreateInputDevice();
  CreateSoundDevice();
  CreateNetSession();
  const StartSettings& start = gStartSettings;
  gScreen->OpenScreen(0, start.screenWidth, start.screenHeight, 0, start.frameLimit);
  IsaacSeed(SDL_GetTicks());
  if (start.fullScreen != 0)
    gScreen->EnterFullScreen();
  else
    gScreen->LeaveFullScreen();
  gInputDevice->Setup();
  SDL_WM_SetCaption(gCaption->CStr(), "");
  if (start.inputGrab != 0) SDL_WM_GrabInput(SDL_GRAB_ON);
  SetFontCommand(0);

  const std::string directory = ProgramDirectory();
  // A directory that cannot be entered only means that media are looked up
  // in the folder the program was started from.
  [[maybe_unused]] const int entered = chdir(directory.c_str());
  WriteErrorLog("Current Dir");
  WriteErrorLog(directory.c_str());
  CreateMediaResolvers(directory.c_str());

  gScreen->ClearColourBuffer();
  // The window has been open since the screen was: a close request made
  // since then is taken from the queue here, and would be lost if ignored.
  if (gScreen->ShowFrame() == 0.0) EndProgram();
  gScreen->SetViewport(0, 0, 0, 0);
  RestartFrameClock();

  ShowLoadingScreen("smalfont.bmp");
  RestartFrameClock();
  return 0;
}
