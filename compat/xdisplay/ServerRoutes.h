// Where Xlib looks for the server of a display name,
// [protocol/][host]:number[.screen], in the order it tries: for this
// machine the local socket (Linux's abstract one first, then the file),
// and TCP to localhost when no protocol was named; for another host, TCP
// to port 6000 + number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ServerRoute {
  enum class Kind { kAbstractSocket, kSocketFile, kTcp };
  Kind kind;
  std::string where;  // the socket's path, or the TCP host
  uint16_t port = 0;  // TCP only
};

struct DisplayRoutes {
  int number;  // the display's number, which its authorisation entries name
  std::vector<ServerRoute> routes;
};

// Empty when the name is none Xlib reads either; no routes when it names a
// protocol Xlib has no connection for.
std::optional<DisplayRoutes> RoutesToServer(const std::string& displayName);
