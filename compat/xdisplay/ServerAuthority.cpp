#include "compat/xdisplay/ServerAuthority.h"

#include <X11/X.h>
#include <X11/Xauth.h>
#include <netinet/in.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace {

constexpr char kCookieProtocol[] = "MIT-MAGIC-COOKIE-1";

struct Address {
  unsigned family;
  std::string bytes;
};

std::string ThisHost() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

// As Xlib names the address in the authority file: a local socket, and
// loopback, by this machine's host name; another host by its address.
Address AddressOf(const sockaddr* peer) {
  const Address local{FamilyLocal, ThisHost()};
  if (peer->sa_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(peer);
    const auto* bytes = reinterpret_cast<const char*>(&in->sin_addr);
    if (bytes[0] == 127) return local;
    return {FamilyInternet, std::string(bytes, 4)};
  }
  if (peer->sa_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(peer);
    if (IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr)) return local;
    const auto* bytes = reinterpret_cast<const char*>(&in6->sin6_addr);
    if (IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr)) {
      if (bytes[12] == 127) return local;
      return {FamilyInternet, std::string(bytes + 12, 4)};
    }
    return {FamilyInternet6, std::string(bytes, 16)};
  }
  return local;
}

}  // namespace

ServerAuthority AuthorityFor(const sockaddr* peer, int displayNumber) {
  const Address address = AddressOf(peer);
  const std::string number = std::to_string(displayNumber);
  char protocol[sizeof kCookieProtocol];
  std::memcpy(protocol, kCookieProtocol, sizeof protocol);
  char* protocols[] = {protocol};
  const int protocolLengths[] = {static_cast<int>(sizeof kCookieProtocol - 1)};
  Xauth* entry = XauGetBestAuthByAddr(address.family, static_cast<unsigned>(address.bytes.size()),
                                      address.bytes.data(), static_cast<unsigned>(number.size()), number.data(), 1,
                                      protocols, protocolLengths);
  if (entry == nullptr) return {};
  ServerAuthority authority{std::string(entry->name, entry->name_length),
                            std::string(entry->data, entry->data_length)};
  XauDisposeAuth(entry);
  return authority;
}
