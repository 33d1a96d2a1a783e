// A test game for the program frame: CORVANE_SPINE_MODE picks what it does.
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/frame/CommandLine.h"
#include "runtime/frame/EndProgram.h"
#include "runtime/frame/EscapeKey.h"
#include "runtime/frame/FrameClock.h"
#include "runtime/frame/GameEntry.h"
#include "runtime/frame/PresentFrame.h"
#include "runtime/frame/RuntimeErrorState.h"
#include "runtime/frame/StartSettings.h"

void InitGameGlobals() {}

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

}  // namespace

void GameMain() {
  const char* mode = getenv("CORVANE_SPINE_MODE");
  if (mode == nullptr) mode = "";
  printf("command line [%s]\n", CommandLine().CStr());
  fflush(stdout);
  if (strcmp(mode, "frames") == 0) {
    SetFrameLimit(10);
    PresentFrame();
    const Number first = ElapsedTimer();
    for (int i = 0; i < 20; ++i) PresentFrame();
    printf("paced %g ms\n", static_cast<double>(ElapsedTimer() - first));
    fflush(stdout);
    EndProgramCommand();
  }
  if (strcmp(mode, "quit") == 0) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    PresentForever();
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
  if (strcmp(mode, "error-end") == 0) {
    gStartSettings.debug = 1;
    EndProgramWithError(9);
  }
  // Anything else: the game returns and the entry ends the program.
}
