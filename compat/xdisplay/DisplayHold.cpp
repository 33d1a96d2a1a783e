#include "compat/xdisplay/DisplayHold.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "compat/xdisplay/ServerConnection.h"
#include "compat/xdisplay/ServerRoutes.h"

namespace {

using Clock = std::chrono::steady_clock;

// A server resetting on a starved machine can take many seconds to answer;
// this is the patience the game's other peers (a download's server, a
// game's host) get too.
constexpr auto kAnswerWait = std::chrono::seconds(30);
// SDL 1.2's video start makes three connections one after another: its
// check that the server is there, the one it keeps, and one for drawing.
// Each gets the same patience.
constexpr int kSdlConnections = 3;
// Nobody taking the connection is tried again for this long: a server that
// is starting listens well within it.
constexpr auto kReachWait = std::chrono::seconds(5);
constexpr auto kRetryAfter = std::chrono::milliseconds(50);
// Looking up a display host's name has no time limit of its own; the watch
// outlasts the connection's own deadline by this much, so that every end the
// connection can see is told by it.
constexpr auto kLookupGrace = std::chrono::seconds(2);

}  // namespace

DisplayHold::~DisplayHold() {
  deadline_.Disarm();
  if (fd_ >= 0) close(fd_);
}

bool DisplayHold::Open(std::string* why) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == 0) {
    *why = name == nullptr ? "no X display is named (DISPLAY is not set)"
                           : "no X display is named (DISPLAY is empty)";
    return false;
  }
  // Xlib writes to its connection without asking the system not to signal
  // a closed one: a server that goes away ends the program through Xlib's
  // own report, not by a signal that says nothing.
  std::signal(SIGPIPE, SIG_IGN);
  const std::string display = std::string("the X display ") + name;
  const std::string silent = display + " does not answer";
  const std::optional<DisplayRoutes> routes = RoutesToServer(name);
  if (!routes || routes->routes.empty()) {
    *why = silent;
    return false;
  }
  const auto start = Clock::now();
  const auto deadline = start + kAnswerWait;
  deadline_.Arm(deadline + kLookupGrace, silent);
  bool closedBefore = false;
  for (;;) {
    ServerReply reply = ConnectToServer(*routes, deadline);
    // A display that closed the connection and then kept the next one
    // waiting until the deadline has answered nothing but that close.
    if (reply.answer == ServerAnswer::kSilent && closedBefore) reply.answer = ServerAnswer::kClosed;
    // A server resetting because its last client just left drops the
    // connections it has not yet answered, however long they waited: a
    // closed connection is tried again for as long as a silent one is
    // waited for.
    const auto now = Clock::now();
    const bool again = (reply.answer == ServerAnswer::kNobodyListens && now < start + kReachWait) ||
                       (reply.answer == ServerAnswer::kClosed && now < deadline);
    if (again) {
      closedBefore = closedBefore || reply.answer == ServerAnswer::kClosed;
      std::this_thread::sleep_for(kRetryAfter);
      continue;
    }
    switch (reply.answer) {
      case ServerAnswer::kAccepted:
        fd_ = reply.fd;
        deadline_.Arm(Clock::now() + kSdlConnections * kAnswerWait, silent);
        return true;
      case ServerAnswer::kRefused:
        *why = display + " refused the connection" + (reply.reason.empty() ? "" : ": " + reply.reason);
        break;
      case ServerAnswer::kClosed:
        *why = display + " closed the connection";
        break;
      case ServerAnswer::kStalled:
        *why = display + " stalled in its answer";
        break;
      case ServerAnswer::kSilent:
      case ServerAnswer::kNobodyListens:
        *why = silent;
        break;
    }
    deadline_.Disarm();
    return false;
  }
}
