// The displays the programs' display tests meet: each kind a program cannot
// use, with the reason it must give, and a working one that is slow.
#pragma once

#include <string>
#include <vector>

#include "FakeDisplay.h"
#include "PrivateXServer.h"

// A silent display, one that stalls in its answer, one that closes each
// connection, a real server asking for a cookie the authority file
// (NoCookie()) does not hold; and, with the cookie at hand, a screen that
// server lacks and a relay to it that serves only the first connection (the
// program's own), so that SDL cannot connect.
class UnusableDisplays {
 public:
  struct Case {
    std::string display;    // for DISPLAY
    std::string authority;  // for XAUTHORITY
    std::string reason;     // why the program cannot use it, as it says it
  };

  UnusableDisplays();
  ~UnusableDisplays();

  // False when a display could not be made.
  bool Ready() const;
  const std::vector<Case>& Cases() const { return cases_; }
  const std::string& NoCookie() const { return noCookie_; }

 private:
  FakeDisplay silent_{FakeDisplay::Behaviour::kSilent};
  FakeDisplay stalling_{FakeDisplay::Behaviour::kStallsInItsAnswer};
  FakeDisplay closing_{FakeDisplay::Behaviour::kClosesAtOnce};
  PrivateXServer guarded_;
  FakeDisplay onlyTheFirst_{FakeDisplay::Behaviour::kServesOnlyTheFirst, {}, guarded_.SocketPath()};
  std::string noCookie_;
  std::string cookie_;
  std::vector<Case> cases_;
};

// A working X server of the test's own behind a relay that serves each
// connection only after 8 s, as a server resetting on a starved machine
// does, and drops the first one then, as a reset drops the connections it
// finds; with an authority file (Cookie()) that lets its clients in.
class SlowDisplay {
 public:
  explicit SlowDisplay(const std::string& folder);

  bool Ready() const { return server_.Number() >= 0 && !relay_.Name().empty(); }
  const std::string& Name() const { return relay_.Name(); }
  const std::string& Cookie() const { return cookie_; }

 private:
  PrivateXServer server_;
  FakeDisplay relay_;
  std::string cookie_;
};

// A working X server of the test's own reached at 127.0.0.2, a loopback
// address Xlib looks its cookie up for as that address and not as this
// host, through a relay listening there; with an authority file (Cookie())
// holding the cookie for that address alone, added by xauth.
class OtherLoopbackDisplay {
 public:
  explicit OtherLoopbackDisplay(const std::string& folder);

  bool Ready() const { return ready_; }
  const std::string& Name() const { return relay_.Name(); }
  const std::string& Cookie() const { return cookie_; }
  // Whether an Xlib client (xdpyinfo) opens the display with the cookie.
  bool OpensForXlib() const;

 private:
  PrivateXServer server_;
  FakeDisplay relay_;
  std::string cookie_;
  bool ready_ = false;
};
