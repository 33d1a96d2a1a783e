// A connection of a program's own to the X display, held while SDL opens a
// window: the desktop screen's and the handheld viewer's. SDL 1.2 first
// probes the display with a connection it closes at once, then opens the
// one it keeps. When the probe was the server's only client, a server that
// resets once its last client leaves (Xvfb, or Xorg, started without
// -noreset) drops the second connection in the middle of its reset, and the
// window never opens. While this connection is held the server has a client
// and does not reset.
#pragma once

#include <string>

#include "compat/xdisplay/DisplayDeadline.h"

class DisplayHold {
 public:
  // `ending` reports a display that keeps the window's start waiting too
  // long, and ends the program.
  explicit DisplayHold(DisplayDeadline::Ending ending) : deadline_(ending) {}
  ~DisplayHold();
  DisplayHold(const DisplayHold&) = delete;
  DisplayHold& operator=(const DisplayHold&) = delete;

  // Connects to the display DISPLAY names, trying again where nobody takes
  // the connection yet (for a while, as while a server starts) or it is
  // closed before the server answered (within the deadline, as while a
  // server resets). False, with the reason in `why`, when no
  // display is named, none answers in time, or the server refuses the
  // connection. Once it is true, the rest of the window's start must be
  // done, and the hold released, within the patience a silent display gets
  // for each connection SDL makes, or `ending` ends the program.
  bool Open(std::string* why);

 private:
  int fd_ = -1;
  DisplayDeadline deadline_;
};
