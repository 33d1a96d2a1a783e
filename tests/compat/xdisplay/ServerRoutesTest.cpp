/*
 * Checks how RoutesToServer turns a display name into a display number and an ordered list of
 * routes, and which names it rejects. Describe flattens the routes into one string so each case is
 * compared at once. In that string "@" marks an abstract socket name, a bare path marks a socket
 * file, and "tcp host port" marks a TCP route.
 */
#include <gtest/gtest.h>

#include "compat/xdisplay/ServerRoutes.h"

namespace {

using Kind = ServerRoute::Kind;

std::string Describe(const std::vector<ServerRoute>& routes) {
  std::string text;
  for (const ServerRoute& route : routes) {
    if (!text.empty()) text += ", ";
    switch (route.kind) {
      case Kind::kAbstractSocket:
        text += "@" + route.where;
        break;
      case Kind::kSocketFile:
        text += route.where;
        break;
      case Kind::kTcp:
        text += "tcp " + route.where + " " + std::to_string(route.port);
        break;
    }
  }
  return text;
}

// A name with no host yields the abstract socket, then the socket file, then TCP to localhost.
// Naming "unix" drops the TCP route. An empty route string means the name parsed but has no route,
// which is not a failure. Traced for "box:60000": 6000 + 60000 = 66000, and 66000 - 65536 = 464.
TEST(ServerRoutes, EachNameLeadsWhereXlibConnects) {
  const struct {
    const char* name;
    int number;
    const char* routes;
  } cases[] = {
      {":0", 0, "@/tmp/.X11-unix/X0, /tmp/.X11-unix/X0, tcp localhost 6000"},
      {":12.3", 12, "@/tmp/.X11-unix/X12, /tmp/.X11-unix/X12, tcp localhost 6012"},
      {"unix:7", 7, "@/tmp/.X11-unix/X7, /tmp/.X11-unix/X7"},
      {"unix/:7", 7, "@/tmp/.X11-unix/X7, /tmp/.X11-unix/X7"},
      {"127.0.0.1:451", 451, "tcp 127.0.0.1 6451"},
      {"tcp/localhost:10.0", 10, "tcp localhost 6010"},
      {"inet6/[::1]:2", 2, "tcp ::1 6002"},
      {"::1:2", 2, "tcp ::1 6002"},
      // The port is the number added to 6000 in 16 bits, as Xlib adds it.
      {"box:60000", 60000, "tcp box 464"},
      // Protocols with no connection of Xlib's.
      {"local/:0", 0, ""},
      {"tcp/unix:0", 0, ""},
      {"decnet/box:0", 0, ""},
  };
  for (const auto& c : cases) {
    const auto routes = RoutesToServer(c.name);
    ASSERT_TRUE(routes) << c.name;
    EXPECT_EQ(routes->number, c.number) << c.name;
    EXPECT_EQ(Describe(routes->routes), c.routes) << c.name;
  }
}

// Each name must make RoutesToServer return an empty value. They include no colon, no number or a
// non-digit one, a negative number, a dot with nothing after it, and a number too large.
TEST(ServerRoutes, NamesXlibCannotReadHaveNone) {
  for (const char* name : {"", "0", ":", ":x", ":1.", ":1.x", ":1x", ":-1", "host:99999999999", "/tmp/launch:0"})
    EXPECT_FALSE(RoutesToServer(name)) << name;
}

}  // namespace
