/*
 * Checks which cookie AuthorityFor picks from an authority file for a peer address on display 7.
 * The test writes a temporary file of entries with AuthorityEntry and points XAUTHORITY at it. For
 * each case it builds a socket address with Peer and compares the returned name and data with the
 * expected cookie. The variable and the file are removed at the end, so no later test finds them.
 */
#include "compat/xdisplay/ServerAuthority.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "AuthorityEntry.h"

namespace {

constexpr uint16_t kFamilyInternet = 0, kFamilyInternet6 = 6, kFamilyLocal = 256;

// Returns the four address bytes in network order, the form the entry's address field is written
// in.
std::string Bytes4(const char* text) {
  in_addr address{};
  inet_pton(AF_INET, text, &address);
  return std::string(reinterpret_cast<const char*>(&address), 4);
}

std::string Bytes16(const char* text) {
  in6_addr address{};
  inet_pton(AF_INET6, text, &address);
  return std::string(reinterpret_cast<const char*>(&address), 16);
}

sockaddr_storage Peer(const char* text) {
  sockaddr_storage peer{};
  if (text == nullptr) {
    peer.ss_family = AF_UNIX;
  } else if (auto* in = reinterpret_cast<sockaddr_in*>(&peer); inet_pton(AF_INET, text, &in->sin_addr) == 1) {
    in->sin_family = AF_INET;
  } else {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&peer);
    in6->sin6_family = AF_INET6;
    inet_pton(AF_INET6, text, &in6->sin6_addr);
  }
  return peer;
}

// The cookie chosen for a server at each address form, as Xlib chooses it:
// only a local socket and the loopback addresses 127.0.0.1 and ::1 (also as
// an IPv4-mapped address) are this machine, found by its host name; every
// other address, another loopback one included, is looked up as itself.
TEST(ServerAuthority, ChoosesTheEntryXlibChoosesForEachAddress) {
  // Passing one byte less than the buffer keeps the zeroed last byte as the terminator, even if
  // the name is cut short.
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  // The process id keeps files from test runs at the same time apart.
  const std::string file = testing::TempDir() + "/xauthority-forms-" + std::to_string(getpid());
  {
    std::ofstream out(file, std::ios::binary);
    out << AuthorityEntry(kFamilyLocal, host, "7", "MIT-MAGIC-COOKIE-1", "this host")
        << AuthorityEntry(kFamilyInternet, Bytes4("127.0.0.1"), "7", "MIT-MAGIC-COOKIE-1", "never asked for")
        << AuthorityEntry(kFamilyInternet, Bytes4("127.0.0.2"), "7", "MIT-MAGIC-COOKIE-1", "127.0.0.2")
        << AuthorityEntry(kFamilyInternet, Bytes4("10.1.2.3"), "7", "MIT-MAGIC-COOKIE-1", "10.1.2.3")
        << AuthorityEntry(kFamilyInternet6, Bytes16("2001:db8::1"), "7", "MIT-MAGIC-COOKIE-1", "2001:db8::1");
  }
  // The third argument 1 replaces any XAUTHORITY already set in the environment.
  setenv("XAUTHORITY", file.c_str(), 1);
  struct Case {
    const char* peer;    // null: a local socket
    const char* cookie;  // empty: none
  };
  const Case cases[] = {
      {nullptr, "this host"},
      {"127.0.0.1", "this host"},
      {"::1", "this host"},
      {"::ffff:127.0.0.1", "this host"},
      {"127.0.0.2", "127.0.0.2"},
      {"::ffff:127.0.0.2", "127.0.0.2"},
      {"127.0.0.3", ""},
      {"10.1.2.3", "10.1.2.3"},
      {"::ffff:10.1.2.3", "10.1.2.3"},
      {"2001:db8::1", "2001:db8::1"},
      {"2001:db8::2", ""},
  };
  for (const Case& c : cases) {
    const sockaddr_storage peer = Peer(c.peer);
    const ServerAuthority authority = AuthorityFor(reinterpret_cast<const sockaddr*>(&peer), 7);
    EXPECT_EQ(authority.data, c.cookie) << (c.peer ? c.peer : "local socket");
    // The name must be empty exactly when the cookie is, and *c.cookie is zero only for the empty
    // string.
    EXPECT_EQ(authority.name, *c.cookie ? "MIT-MAGIC-COOKIE-1" : "") << (c.peer ? c.peer : "local socket");
  }
  unsetenv("XAUTHORITY");
  std::remove(file.c_str());
}

}  // namespace
