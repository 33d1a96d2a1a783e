/*
 * Builds the displays the display tests run against. UnusableDisplays pairs each fake or guarded
 * display with the authority file to use and the exact reason the program must print. SlowDisplay
 * and OtherLoopbackDisplay each put a relay in front of a private X server and write an authority
 * file for it. Call Ready() before using any of them.
 */
#include "TestDisplays.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// For example, a display named ":4091" with " does not answer" gives "the X display :4091 does not
// answer".
std::string Unusable(const std::string& display, const char* why) { return "the X display " + display + why; }

}  // namespace

// The file name carries the process id and this object's address, so tests running side by side
// each get their own files.
UnusableDisplays::UnusableDisplays()
    : noCookie_((std::filesystem::temp_directory_path() / ("no-cookie-" + std::to_string(getpid()) + "-" +
                                                           std::to_string(reinterpret_cast<uintptr_t>(this))))
                    .string()) {
  cookie_ = noCookie_ + "-cookie";
  guarded_.WriteAuthority(noCookie_, {});
  // This file holds cookies for both the server and the relay, so these cases fail for reasons
  // other than authorization.
  guarded_.WriteAuthority(cookie_, {guarded_.Number(), onlyTheFirst_.Number()});
  // SDL says why it cannot connect; Xlib does not tell it more.
  const std::string sdlUnconnected = "No available video device";
  cases_ = {
      {silent_.Name(), noCookie_, Unusable(silent_.Name(), " does not answer")},
      {stalling_.Name(), noCookie_, Unusable(stalling_.Name(), " stalled in its answer")},
      {closing_.Name(), noCookie_, Unusable(closing_.Name(), " closed the connection")},
      {guarded_.Name(), noCookie_,
       Unusable(guarded_.Name(),
                " refused the connection: Authorization required, but no authorization protocol specified")},
      {guarded_.Name() + ".1", cookie_, sdlUnconnected},
      {onlyTheFirst_.Name(), cookie_, sdlUnconnected},
  };
}

UnusableDisplays::~UnusableDisplays() {
  std::remove(noCookie_.c_str());
  std::remove(cookie_.c_str());
}

bool UnusableDisplays::Ready() const {
  return !silent_.Name().empty() && !stalling_.Name().empty() && !closing_.Name().empty() &&
         guarded_.Number() >= 0 && !onlyTheFirst_.Name().empty();
}

SlowDisplay::SlowDisplay(const std::string& folder)
    : relay_(FakeDisplay::Behaviour::kRelaysLate, std::chrono::seconds(8), server_.SocketPath()),
      cookie_(folder + "/cookie") {
  // The cookie is written under the relay's number, so clients that come in through the relay are
  // let in.
  server_.WriteAuthority(cookie_, {relay_.Number()});
}

OtherLoopbackDisplay::OtherLoopbackDisplay(const std::string& folder)
    : relay_(FakeDisplay::Behaviour::kRelays, {}, server_.SocketPath(), "127.0.0.2"), cookie_(folder + "/cookie") {
  // Ready only when the server started, the relay is listening, and xauth added the cookie for the
  // relay's address.
  ready_ = server_.Number() >= 0 && !relay_.Name().empty() && server_.AddAuthority(cookie_, relay_.Name());
}

bool OtherLoopbackDisplay::OpensForXlib() const {
  const pid_t pid = fork();
  // In the child: point DISPLAY and XAUTHORITY at this display, silence output, then run xdpyinfo;
  // exit code 127 means exec failed.
  if (pid == 0) {
    setenv("DISPLAY", Name().c_str(), 1);
    setenv("XAUTHORITY", cookie_.c_str(), 1);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execlp("xdpyinfo", "xdpyinfo", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  // A failed fork (pid < 0) or any nonzero or abnormal exit gives false.
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
