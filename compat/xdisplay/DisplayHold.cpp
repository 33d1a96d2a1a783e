#include "compat/xdisplay/DisplayHold.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "compat/xdisplay/ServerProbe.h"
#include "compat/xdisplay/ServerRoutes.h"

namespace {

// A reset takes a moment even on a loaded machine; a display that has not
// answered for this long is not there.
constexpr auto kLongestWait = std::chrono::seconds(5);
constexpr auto kRetryAfter = std::chrono::milliseconds(50);

}  // namespace

DisplayHold::~DisplayHold() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

bool DisplayHold::Open(std::string* why) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == 0) {
    *why = name == nullptr ? "no X display is named (DISPLAY is not set)"
                           : "no X display is named (DISPLAY is empty)";
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
  const std::optional<std::vector<ServerRoute>> routes = RoutesToServer(name);
  for (;;) {
    // Xlib's connection waits for the server's reply with no limit, so it
    // is made only where a server answered the probe in time, or where the
    // probe found nobody listening (Xlib then fails at once too). A name
    // with no routes is left to Xlib, which reads none of those here.
    const bool silent = routes && AskServer(*routes, deadline) == ServerAnswer::kSilent;
    if (!silent && (display_ = XOpenDisplay(name)) != nullptr) return true;
    if (silent || std::chrono::steady_clock::now() >= deadline) {
      *why = std::string("the X display ") + name + " does not answer";
      return false;
    }
    std::this_thread::sleep_for(kRetryAfter);
  }
}
