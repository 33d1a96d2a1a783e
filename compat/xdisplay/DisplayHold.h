// A connection of a program's own to the X display, held while SDL opens a
// window: the desktop screen's and the handheld viewer's. SDL 1.2 first
// probes the display with a connection it closes at once, then opens the
// one it keeps. When the probe
// was the server's only client, a server that resets once its last client
// leaves (Xvfb, or Xorg, started without -noreset) drops the second
// connection in the middle of its reset, and the window never opens. While
// this connection is held the server has a client and does not reset.
#pragma once

#include <string>

struct _XDisplay;

class DisplayHold {
 public:
  DisplayHold() = default;
  ~DisplayHold();
  DisplayHold(const DisplayHold&) = delete;
  DisplayHold& operator=(const DisplayHold&) = delete;

  // Connects to the display DISPLAY names, trying again while a server is
  // still resetting from an earlier client's end. False, with the reason in
  // `why`, when no display is named or none answers in time: refused until
  // the deadline, or the connection taken and never answered.
  bool Open(std::string* why);

 private:
  _XDisplay* display_ = nullptr;
};
