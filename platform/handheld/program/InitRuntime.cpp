// Start-up of the handheld program, from the empty error log to the game's
// first frame: window and display, media lookup, close button, fonts,
// "Loading..." on screen, random seed, sound and network session.
#include <cstring>

#include "netgame/NetSession.h"
#include "platform/handheld/BitmapImage.h"
#include "platform/handheld/BuiltinImages.h"
#include "platform/handheld/DeviceErrorLog.h"
#include "platform/handheld/DeviceFiles.h"
#include "platform/handheld/FileAccess.h"
#include "platform/handheld/FrameCommands.h"
#include "platform/handheld/HandheldDisplay.h"
#include "platform/handheld/HandheldRuntime.h"
#include "platform/handheld/SoftRenderer2D.h"
#include "platform/handheld/commands/Commands2D.h"
#include "platform/handheld/sound/SoundSlots.h"
#include "platform/handheld/sound/WaveReader.h"
#include "runtime/commands/LoadingScreen.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/core/Isaac.h"
#include "runtime/core/StartSettings.h"
#include "runtime/files/MediaResolvers.h"
#include "runtime/files/ProgramFolder.h"
#include "runtime/screen2d/OpenGLRainbows.h"
#include "runtime/values/StringValue.h"

namespace {

constexpr uint32_t kPathBufferSize = 512;
constexpr DWORD kModulePathUnits = 260;
constexpr uint16_t kCloseButtonKey = 0xF810;

// The program file's device path as 8-bit text, by the low byte of each unit.
void ReadProgramPath(StringValue& path) {
  WCHAR wide[kModulePathUnits + 1] = {};
  const DWORD units = GetModuleFileNameW(nullptr, wide, kModulePathUnits);
  char* text = path.Buffer(kPathBufferSize);
  DWORD i = 0;
  for (; i < units && i < kModulePathUnits && wide[i] != 0; ++i) text[i] = static_cast<char>(wide[i] & 0xFF);
  text[i] = 0;
  path.RefreshLength();
}

// The program's folder, without a trailing separator.
void SetProgramDirectory(const char* programPath) {
  char* directory = RuntimeCurrentDirectory;
  strncpy(directory, programPath, kCurrentDirectorySize - 1);
  directory[kCurrentDirectorySize - 1] = 0;
  directory[ProgramFolderLength(directory, strlen(directory))] = 0;
  const size_t length = strlen(directory);
  if (length > 0 && (directory[length - 1] == '/' || directory[length - 1] == '\\')) directory[length - 1] = 0;
}

void MakeCloseButton(BitmapImage& image) {
  MakeCloseButtonImage(image);
  MakeSpriteFromBitmap(CloseButtonSprite, image, nullptr, 0, kCloseButtonKey);
}

}  // namespace

int InitRuntime(HINSTANCE instance, HINSTANCE /*previous*/, const char* /*commandLine*/, int /*show*/,
                const char* /*caption*/) {
  // Installed first: the Back key may end the program inside the first
  // present call, before sound and network exist.
  SetPlatformTeardown(HandheldTeardown);
  UseDeviceFiles();
  UseDeviceErrorLog();
  DeleteErrorLog();
  WriteErrorLog("GlobalInit");

  gHandheldApp = new HandheldApp();
  gHandheldApp->SetQuitRelease(ReleaseRuntimeServices);
  const StartSettings& start = gStartSettings;
  const uint8_t landscape = start.screenWidth > start.screenHeight ? 1 : 0;
  // Another instance was brought forward, or there is no window to draw in.
  if (!gHandheldApp->CreateMainWindow(instance, start.screenWidth, start.screenHeight, landscape)) EndProgram();

  StringValue programPath;
  ReadProgramPath(programPath);
  // The handheld program's pack is the program file itself.
  CreateMediaResolvers(programPath.CStr());
  SetProgramDirectory(programPath.CStr());

  BitmapImage closeButton;
  MakeCloseButton(closeButton);
  RestartFrameClock();

  // Font 0 is the built-in font, replaced by the font image beside the
  // program or in its pack when there is one.
  ShowLoadingScreen("Smalfont.bmp");

  IsaacSeed(GetTickCount());
  gMixer.Open(kStartUpMixerRate, 1);
  CreateNetSession();
  // The screen the display got, which the device's panel may have turned
  // from the one asked for: 3D and 2D polygons are placed on it.
  gScreen->OpenScreen(0, gDisplay.width, gDisplay.height, 16, start.frameLimit);
  RestartFrameClock();
  return 0;
}
