// A test game for the program frame: CORVANE_SPINE_MODE picks what it does.
#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "netgame/NetSession.h"
#include "platform/desktop/EscapeKey.h"
#include "platform/desktop/FrameClock.h"
#include "platform/desktop/PresentFrame.h"
#include "platform/desktop/commands/InputWaits.h"
#include "platform/desktop/devices/InputDevice.h"
#include "platform/desktop/devices/SoundDevice.h"
#include "platform/desktop/system/LibraryBinding.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/core/GameEntry.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/core/StartSettings.h"
#include "runtime/files/IniStore.h"
#include "runtime/files/LineFileCache.h"
#include "runtime/files/MediaResolvers.h"
#include "runtime/values/CommandLine.h"
#include "runtime/values/StringArray.h"
#include "tests/values/AddressSpaceLimit.h"

void InitGameGlobals() {}

const char* GameCaption() { return "Spine test game"; }

// Takes the place of SDL's own for the start-up's call, which comes after
// the window opened and before the first frame: in the mode "quit-at-start"
// it queues a close request there, as a person closing the window at once
// would.
extern "C" void SDL_WM_SetCaption(const char* title, const char* icon) {
  using Real = void (*)(const char*, const char*);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_WM_SetCaption"));
  if (real != nullptr) real(title, icon);
  const char* mode = getenv("CORVANE_SPINE_MODE");
  if (mode != nullptr && strcmp(mode, "quit-at-start") == 0) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

namespace {

void PushKeyDown(SDLKey key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

[[noreturn]] void PresentForever() {
  for (;;) PresentFrame();
}

void PushQuit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

// The name the X server holds for the program's window, as a window manager
// or a person's task bar reads it.
std::string WindowName() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return "(no X window)";
  info.info.x11.lock_func();
  char* fetched = nullptr;
  std::string name = "(none)";
  if (XFetchName(info.info.x11.display, info.info.x11.wmwindow, &fetched) != 0 && fetched != nullptr) {
    name = fetched;
    XFree(fetched);
  }
  info.info.x11.unlock_func();
  return name;
}

// Debug lines on, error 7 recorded on line 5, and line 8 being run since.
void RecordErrorThenMoveOn() {
  gStartSettings.debug = 1;
  SetLineTrackers(2, 5);
  SetRuntimeError(7);
  SetLineTrackers(2, 8);
}

// The INI store and the line file both write "order.txt", and a bound
// library copies it when it is closed: the file's last contents and the
// copy show the order of those three exit handlers.
void WriteOrderFiles() {
  const StringValue path((TemporaryDirectory() + "/order.txt").c_str());
  OpenIniFile(path);
  WriteIniValueCommand("s", "k", "ini");
  LinePutText(path, 0, "line");
  const char* probe = getenv("CORVANE_EXIT_PROBE");
  void* slot = nullptr;
  if (probe == nullptr || BindLibraryFunction(probe, "corvane_exit_probe", &slot) == nullptr) {
    printf("probe not bound\n");
    fflush(stdout);
  }
}

}  // namespace

void GameMain() {
  const char* mode = getenv("CORVANE_SPINE_MODE");
  if (mode == nullptr) mode = "";
  // The timers before any frame was presented.
  const Number elapsedBefore = ElapsedTimer();
  const Number frameTimer = FrameTimer();
  const Number elapsedAfter = ElapsedTimer();
  char directory[PATH_MAX];
  printf("command line [%s]\n", CommandLine().CStr());
  printf("cwd [%s]\n", getcwd(directory, sizeof directory) != nullptr ? directory : "?");
  printf("first frame timer %g %g %g\n", static_cast<double>(elapsedBefore), static_cast<double>(frameTimer),
         static_cast<double>(elapsedAfter));
  printf("window name [%s]\n", WindowName().c_str());
  fflush(stdout);
  if (strcmp(mode, "frames") == 0) {
    SetFrameLimit(10.9);
    // The first frame still ends at the old deadline, and may end late. The
    // count starts before the next one, whose wait ends on a deadline of the
    // new grid not before now: twenty frames more end at least 2 s later,
    // however late this process reads the clock.
    PresentFrame();
    const Number first = ElapsedTimer();
    PresentFrame();
    for (int i = 0; i < 20; ++i) PresentFrame();
    const Number paced = ElapsedTimer() - first;
    // A rest between the last two presents, however late either of them
    // ends: the frame timer after the second counts from the first, which
    // began before the rest, so it is at least the time since then.
    const Number restStart = ElapsedTimer();
    SDL_Delay(300);
    PresentFrame();
    const Number sinceRest = ElapsedTimer() - restStart;
    printf("frame timer %g %g\n", static_cast<double>(FrameTimer()), static_cast<double>(sinceRest));
    printf("paced %g ms\n", static_cast<double>(paced));
    fflush(stdout);
    EndProgramCommand();
  }
  if (strcmp(mode, "quit") == 0) {
    PushQuit();
    PresentForever();
  }
  if (strcmp(mode, "debug-quit") == 0) {
    RecordErrorThenMoveOn();
    PushQuit();
    PresentForever();
  }
  if (strcmp(mode, "debug-idle-quit") == 0) {
    RecordErrorThenMoveOn();
    PushQuit();
    IdleUntilInput();
    EndProgramWithError(99);  // the quit was missed
  }
  if (strcmp(mode, "debug-plain") == 0) {
    gStartSettings.debug = 1;
    EndProgramCommand();
  }
  if (strcmp(mode, "null-devices") == 0) {
    // Everything the end releases is gone already.
    gStartSettings.debug = 1;
    CloseInputDevice();
    ReleaseSoundDevice();
    StopNetSession();
    ReleaseMediaResolvers();
    EndProgramCommand();
  }
  if (strcmp(mode, "exit-order") == 0) {
    WriteOrderFiles();
    EndProgramCommand();
  }
  if (strcmp(mode, "folder") == 0) {
    // A media name and an INI file, both without a folder: each lands in
    // the folder the program works in.
    char found[MediaResolver::kResultSize];
    printf("media %s\n", LookupResolver().Resolve("probe.txt", found) ? "found" : "missing");
    fflush(stdout);
    OpenIniFile("folder.ini");
    WriteIniValueCommand("s", "k", "v");
    EndProgramCommand();
  }
  if (strcmp(mode, "escape-event") == 0) {
    // The event ends the program even while a held Escape would not.
    SetEscapeEnds(0);
    PushKeyDown(SDLK_ESCAPE);
    PresentForever();
  }
  if (strcmp(mode, "debug-end") == 0) {
    gStartSettings.debug = 1;
    SetLineTrackers(4, 12);
    EndProgramCommand();
  }
  if (strcmp(mode, "out-of-memory") == 0) {
    // 4 million strings under 96 MiB more: their 64 MiB block fits, the
    // elements' own buffers run out part-way, and the end runs in what is left.
    gStartSettings.debug = 1;
    SetLineTrackers(0, 3);
    static StringArray names;
    LimitAddressSpace(size_t{96} << 20);
    names.Dimension(4e6);
    EndProgramWithError(99);  // memory did not run out
  }
  if (strcmp(mode, "error-end") == 0) {
    gStartSettings.debug = 1;
    EndProgramWithError(9);
  }
  // Anything else: the game returns and the entry ends the program.
}
