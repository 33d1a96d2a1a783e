#include "compat/wince/Viewer.h"

#include <SDL/SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "compat/wince/DeviceControl.h"
#include "compat/wince/DeviceCore.h"
#include "compat/wince/FrameMemory.h"
#include "compat/wince/Keys.h"
#include "compat/wince/Profile.h"
#include "compat/wince/WindowRegistry.h"
#include "compat/xdisplay/DisplayHold.h"

namespace device {

namespace {

struct KeyBinding {
  SDLKey key;
  int virtualKey;
};

constexpr KeyBinding kKeys[] = {
    {SDLK_LEFT, VK_LEFT},    {SDLK_UP, VK_UP},         {SDLK_RIGHT, VK_RIGHT},   {SDLK_DOWN, VK_DOWN},
    {SDLK_RETURN, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_BACKSPACE, VK_ESCAPE},
    {SDLK_F1, VK_F1},        {SDLK_F2, VK_F2},         {SDLK_F3, VK_F3},         {SDLK_F4, VK_F4},
    {SDLK_F6, VK_F6},        {SDLK_F8, VK_F8},         {SDLK_F9, VK_F9},         {SDLK_F10, VK_F10},
    {SDLK_LSUPER, VK_LWIN},  {SDLK_a, 0xC1},           {SDLK_s, 0xC2},           {SDLK_d, 0xC3},
    {SDLK_f, 0xC4},          {SDLK_g, 0xC5},           {SDLK_HOME, 0xB6},        {SDLK_END, 0xB1},
    {SDLK_PAGEUP, 0xB3},     {SDLK_PAGEDOWN, 0xB0},
};

constexpr const char* kVideoDriverVariable = "SDL_VIDEODRIVER";

// A redraw at least this often, for programs that write frame memory
// without flipping.
constexpr Uint32 kRedrawMs = 100;

struct ViewerState {
  SDL_Surface* screen = nullptr;
  int scale = 1;
  Uint32 lastDrawn = 0;
};

ViewerState& State() {
  static ViewerState& state = *new ViewerState;
  return state;
}

int VirtualKeyOf(SDLKey key) {
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  for (const KeyBinding& binding : kKeys)
    if (binding.key == key) return binding.virtualKey;
  return -1;
}

// Window pixels to the program window's client coordinates.
POINT PenPoint(int x, int y) {
  POINT origin = ProgramWindowOrigin();
  int scale = State().scale;
  return POINT{x / scale - origin.x, y / scale - origin.y};
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      PostToProgramWindow(WM_CLOSE, 0, 0);
      break;
    case SDL_VIDEOEXPOSE:
      PresentToViewer();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (int vk = VirtualKeyOf(event.key.keysym.sym); vk >= 0) SetKeyState(vk, event.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool down = event.type == SDL_MOUSEBUTTONDOWN;
      POINT at = PenPoint(event.button.x, event.button.y);
      if (event.button.button == SDL_BUTTON_LEFT) PostPen(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, at.x, at.y);
      if (event.button.button == SDL_BUTTON_RIGHT) PostPen(down ? WM_RBUTTONDOWN : WM_RBUTTONUP, at.x, at.y);
      break;
    }
    case SDL_MOUSEMOTION: {
      POINT at = PenPoint(event.motion.x, event.motion.y);
      PostPen(WM_MOUSEMOVE, at.x, at.y);
      break;
    }
  }
}

// The display kept SDL's start waiting past its deadline: SDL is stuck in
// Xlib on the main thread, so the end cannot be an orderly one.
void EndStuckOnDisplay(const std::string& why) {
  SayScreenUnshown(why);
  _exit(1);
}

// The window is an X window on the display just held. Left to choose, SDL
// tries its other drivers when the X one cannot start (a screen the server
// lacks, a display that lets in no second client) and ends with ones that
// draw in the terminal; so the X driver is named for SDL's start, whatever
// the user's SDL_VIDEODRIVER says.
bool StartX11Video() {
  const char* named = std::getenv(kVideoDriverVariable);
  const std::optional<std::string> before = named ? std::optional<std::string>(named) : std::nullopt;
  setenv(kVideoDriverVariable, "x11", 1);
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (before)
    setenv(kVideoDriverVariable, before->c_str(), 1);
  else
    unsetenv(kVideoDriverVariable);
  return started;
}

}  // namespace

void SayScreenUnshown(const std::string& why) {
  std::fprintf(stderr, "the device's screen cannot be shown: %s\n", why.c_str());
}

bool StartViewer(bool headless, std::string* why) {
  // A screen nobody sees is neither opened nor drawn: converting every
  // frame would cost the program time, at any scale, for nothing.
  if (headless) return true;
  DisplayHold hold(EndStuckOnDisplay);
  if (!hold.Open(why)) return false;
  if (!StartX11Video()) {
    *why = SDL_GetError();
    return false;
  }
  const Profile& p = TheProfile();
  ViewerState& state = State();
  state.scale = p.scale;
  state.screen = SDL_SetVideoMode(p.screenWidth * p.scale, p.screenHeight * p.scale, 32, SDL_SWSURFACE);
  if (!state.screen) {
    *why = SDL_GetError();
    return false;
  }
  SDL_WM_SetCaption("Corvane handheld", nullptr);
  PresentToViewer();
  return true;
}

void PumpViewer() {
  if (!State().screen || !IsProcessMainThread()) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  if (SDL_GetTicks() - State().lastDrawn >= kRedrawMs) PresentToViewer();
}

void PresentToViewer() {
  ViewerState& state = State();
  if (!state.screen || !IsProcessMainThread()) return;
  const FrameView frame = Frame();
  const std::vector<PALETTEENTRY> palette = RealizedPalette();
  SDL_Surface* s = state.screen;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      uint32_t rgb = PixelRgb(frame, palette, x, y);
      Uint32 pixel = SDL_MapRGB(s->format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
      for (int dy = 0; dy < state.scale; ++dy) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + (y * state.scale + dy) * s->pitch);
        std::fill_n(row + x * state.scale, state.scale, pixel);
      }
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  SDL_Flip(s);
  state.lastDrawn = SDL_GetTicks();
}

std::string ViewerProblem(const Profile& p) {
  if (!p.window) return "";
  // SDL keeps a surface's row length in 16 bits: a row of the window's
  // four-byte pixels past 65535 bytes wraps, and drawing it writes past the
  // surface.
  constexpr long long kWidestWindow = 0xFFFF / 4;
  const long long width = static_cast<long long>(p.screenWidth) * p.scale;
  if (width <= kWidestWindow) return "";
  return "a screen " + std::to_string(p.screenWidth) + " pixels wide at scale " + std::to_string(p.scale) +
         " needs a window " + std::to_string(width) + " pixels wide, more than the viewer's " +
         std::to_string(kWidestWindow);
}

}  // namespace device
