// Drives a program's window on the X display of the test: finds it by its
// name, reads its pixels and sends it key presses, as a player's X server
// would deliver them.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  int r, g, b;
};

// A screenshot, row 0 at the top.
struct Shot {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  const Rgb& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

class XWindowDriver {
 public:
  XWindowDriver();  // opens $DISPLAY
  ~XWindowDriver();
  bool Connected() const { return display_ != nullptr; }

  // The first top-level window (or child) named `name`; 0 when none.
  Window FindWindow(const std::string& name);
  Shot Capture(Window window);
  // Key down or up of an X key name such as "Return" or "Escape".
  void SendKey(Window window, const char* keyName, bool down);

 private:
  Window Search(Window from, const std::string& name);
  Display* display_;
};
