/*
 * Owns one Xlib display connection, opened in the constructor and closed in the destructor.
 * FindWindow searches the window tree by title, Capture copies a window's pixels into a Shot, and
 * SendKey sends it synthetic key events. Every call after construction uses display_, so it needs
 * Connected() to be true.
 */
#include "XWindowDriver.h"

#include <X11/Xutil.h>

XWindowDriver::XWindowDriver() : display_(XOpenDisplay(nullptr)) {}

XWindowDriver::~XWindowDriver() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

// Depth-first: a window's own title is checked before its children, and the first match in child
// order wins.
Window XWindowDriver::Search(Window from, const std::string& name) {
  char* title = nullptr;
  // A nonzero result with a title means the window has a name; the title is freed before any
  // return.
  if (XFetchName(display_, from, &title) != 0 && title != nullptr) {
    const bool match = name == title;
    XFree(title);
    if (match) return from;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  // When the tree query fails, this branch yields 0 and the search carries on in the siblings.
  if (XQueryTree(display_, from, &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  // The loop stops at the first nonzero result.
  for (unsigned i = 0; i < count && found == 0; ++i) found = Search(children[i], name);
  if (children != nullptr) XFree(children);
  return found;
}

Window XWindowDriver::FindWindow(const std::string& name) {
  return Search(DefaultRootWindow(display_), name);
}

Shot XWindowDriver::Capture(Window window) {
  Shot shot;
  XWindowAttributes attributes;
  // When either step fails, an empty 0 x 0 shot comes back.
  if (XGetWindowAttributes(display_, window, &attributes) == 0) return shot;
  XImage* image = XGetImage(display_, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) return shot;
  shot.width = attributes.width;
  shot.height = attributes.height;
  shot.pixels.reserve(static_cast<size_t>(shot.width) * shot.height);
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      // The test server runs at 24-bit TrueColor: 8 bits each, red highest.
      shot.pixels.push_back({static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                             static_cast<int>(p & 255)});
    }
  }
  XDestroyImage(image);
  return shot;
}

void XWindowDriver::SendKey(Window window, const char* keyName, bool down) {
  XKeyEvent event{};
  event.type = down ? KeyPress : KeyRelease;
  event.display = display_;
  event.window = window;
  event.root = DefaultRootWindow(display_);
  event.subwindow = None;
  event.time = CurrentTime;
  event.same_screen = True;
  event.keycode = XKeysymToKeycode(display_, XStringToKeysym(keyName));
  // The event mask matches the event type, and propagation is allowed.
  XSendEvent(display_, window, True, down ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&event));
  // Flushing sends the event at once instead of leaving it in Xlib's output buffer.
  XFlush(display_);
}
