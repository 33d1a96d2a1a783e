// The desktop screen object's SDL window, GL context and frame wait.
#include "runtime/screen2d/OpenGLRainbows.h"

#include <GL/gl.h>
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "compat/xdisplay/DisplayHold.h"
#include "runtime/core/EndProgram.h"
#include "runtime/screen2d/GLExtensions.h"

StaticObject<OpenGLRainbows> gScreen;

ColourChannelSizes ChannelSizesForDepth(int32_t depth) {
  if (depth == 8) return {3, 3, 2};
  if (depth == 15 || depth == 16) return {5, 5, 5};
  return {8, 8, 8};
}

OpenGLRainbows::OpenGLRainbows() {
  ResetState();
  SDL_Init(SDL_INIT_TIMER);
  limiter_.nextFrameTime = static_cast<double>(SDL_GetTicks());
  limiter_.interval = 0.0;
}

namespace {

constexpr const char* kVideoDriverVariable = "SDL_VIDEODRIVER";

struct VideoDriverChoice {
  bool needsDisplay;  // the X driver will be used: hold the display first
  bool askForX11;     // none is named: name the X driver for SDL_Init only
};

// Left to choose, SDL tries its other drivers when the X one cannot start,
// ending with ones that take over the terminal and have no GL. The screen
// draws through GL in an X window, so unless the user names a driver the X
// one is named, and a display that cannot be held ends the start-up with
// its reason instead.
VideoDriverChoice ChooseVideoDriver() {
  const char* named = std::getenv(kVideoDriverVariable);
  if (named == nullptr) return {true, true};
  return {std::strcmp(named, "x11") == 0, false};
}

void SayScreenUnopened(const std::string& why) { fprintf(stderr, "Couldn't initialize SDL: %s\n", why.c_str()); }

// The display kept SDL's start waiting past its deadline: SDL is stuck in
// Xlib on the main thread, so the end cannot be an orderly one.
void EndStuckOnDisplay(const std::string& why) {
  SayScreenUnopened(why);
  _exit(1);
}

}  // namespace

int32_t OpenGLRainbows::OpenScreen(int32_t, int32_t width, int32_t height, int32_t depth,
                                   int32_t fps) {
  SetFrameLimit(fps);
  // Held until the window is open, so that a display server that resets
  // when its last client leaves cannot reset under SDL.
  DisplayHold display(EndStuckOnDisplay);
  const VideoDriverChoice driver = ChooseVideoDriver();
  if (driver.needsDisplay) {
    std::string unheld;
    if (!display.Open(&unheld)) {
      SayScreenUnopened(unheld);
      EndProgramWithStatus(1);
    }
  }
  if (driver.askForX11) setenv(kVideoDriverVariable, "x11", 1);
  const int started = SDL_Init(SDL_INIT_VIDEO);
  if (driver.askForX11) unsetenv(kVideoDriverVariable);
  if (started < 0) {
    fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
    exit(1);
  }
  if (depth == 0) depth = 16;
  const ColourChannelSizes channels = ChannelSizesForDepth(depth);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channels.red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channels.green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channels.blue);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  if (SDL_SetVideoMode(width, height, depth, SDL_OPENGL) == nullptr) {
    fprintf(stderr, "Couldn't set GL mode: %s\n", SDL_GetError());
    SDL_Quit();
    // Without a context no drawing can work; end in order rather than run
    // a program that shows nothing, and say that it failed.
    EndProgramWithStatus(1);
  }
  colourDepth_ = depth;
  fullScreen_ = 0;
  screenWidth_ = width;
  screenHeight_ = height;
  limiter_.nextFrameTime = static_cast<double>(SDL_GetTicks());
  // The flag goes up before the first GL state is set, so that everything
  // from here on may talk to the context.
  screenOpen_ = 1;
  LookUpGLExtensions();
  SetViewport(0, 0, 0, 0);
  return 1;
}

namespace {

bool SurfaceInFullScreen(SDL_Surface* surface) {
  return surface != nullptr && (surface->flags & SDL_FULLSCREEN) != 0;
}

}  // namespace

int32_t OpenGLRainbows::EnterFullScreen() {
  SDL_Surface* surface = SDL_GetVideoSurface();
  if (surface != nullptr && !SurfaceInFullScreen(surface)) SDL_WM_ToggleFullScreen(surface);
  fullScreen_ = 1;
  return 1;
}

int32_t OpenGLRainbows::LeaveFullScreen() {
  SDL_Surface* surface = SDL_GetVideoSurface();
  if (SurfaceInFullScreen(surface)) SDL_WM_ToggleFullScreen(surface);
  fullScreen_ = 0;
  return 1;
}

int32_t OpenGLRainbows::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) return 0;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) return 0;
  }
  return 1;
}

double OpenGLRainbows::ShowFrame() {
  if (screenOpen_) {
    glFlush();
    SDL_GL_SwapBuffers();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  return limiter_.Wait([] { return SDL_GetTicks(); }, [this] { return PumpEvents(); });
}
