// Asks an X server whether it answers, within a deadline. Xlib's own
// connection waits for the server's reply with no time limit, so a server
// that takes the connection and never answers (a stopped one, or another
// program listening where a stale DISPLAY points) would hold it for good.
#pragma once

#include <chrono>
#include <vector>

#include "compat/xdisplay/ServerRoutes.h"

enum class ServerAnswer {
  kAnswered,       // something took the connection and answered or closed it
  kNobodyListens,  // every route was refused or missing
  kSilent,         // a connection is taken, or waits, with no answer by the deadline
};

// Tries the routes in their order, as Xlib does, and asks the first one
// that takes the connection.
ServerAnswer AskServer(const std::vector<ServerRoute>& routes, std::chrono::steady_clock::time_point deadline);
