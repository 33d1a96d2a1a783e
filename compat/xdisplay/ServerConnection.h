// Connects to an X server and waits for its answer to the connection's
// set-up, all within a deadline. Xlib's own connection waits for the
// server's reply with no time limit, so a server that takes the connection
// and never answers, or answers in part and stops (a stopped one, or another
// program listening where a stale DISPLAY points), would hold it for good.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "compat/xdisplay/ServerRoutes.h"

enum class ServerAnswer {
  kAccepted,       // the server took the program as a client: `fd` is the connection
  kRefused,        // the server refused the set-up, for `reason`
  kClosed,         // the connection was closed before the answer was whole
  kStalled,        // part of the answer came, the rest not by the deadline
  kSilent,         // a connection is taken, or waits, with no answer by the deadline
  kNobodyListens,  // every route was refused or missing
};

struct ServerReply {
  ServerAnswer answer = ServerAnswer::kNobodyListens;
  std::string reason;  // kRefused: the server's own words, made printable
  int fd = -1;         // kAccepted: the caller's to close
};

// Tries the display's routes in their order, as Xlib does, and sets up a
// connection, with the user's authorisation, over the first one that takes
// it.
ServerReply ConnectToServer(const DisplayRoutes& display, std::chrono::steady_clock::time_point deadline);
