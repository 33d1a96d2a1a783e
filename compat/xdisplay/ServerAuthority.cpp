/*
 * Looks up the X authorisation a client should present to the server it has reached at a socket
 * address. AddressOf turns the peer address into the family and address bytes that Xlib writes in
 * the authority file: loopback addresses and non-IP sockets become this machine's host name, and
 * IPv4-mapped IPv6 addresses become plain IPv4. AuthorityFor passes that address, the display
 * number as decimal text and the single cookie protocol to libXau. It then copies the chosen
 * entry's name and secret into a ServerAuthority and frees the libXau entry. A missing entry gives
 * an empty ServerAuthority.
 */
#include "compat/xdisplay/ServerAuthority.h"

#include <X11/X.h>
#include <X11/Xauth.h>
#include <arpa/inet.h>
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

// The array is zero-filled and gethostname is given one byte less than its size, so the name
// always ends in a zero even when it is cut short. A failing call gives an empty name.
std::string ThisHost() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

// As Xlib names the address in the authority file: a local socket, and the
// loopback addresses 127.0.0.1 and ::1, by this machine's host name; every
// other address as itself, other loopback addresses (127.0.0.2) included.
Address AddressOf(const sockaddr* peer) {
  // Built up front because three of the branches below return it.
  const Address local{FamilyLocal, ThisHost()};
  if (peer->sa_family == AF_INET) {
    const in_addr& address = reinterpret_cast<const sockaddr_in*>(peer)->sin_addr;
    if (address.s_addr == htonl(INADDR_LOOPBACK)) return local;
    return {FamilyInternet, std::string(reinterpret_cast<const char*>(&address), 4)};
  }
  if (peer->sa_family == AF_INET6) {
    const in6_addr& address = reinterpret_cast<const sockaddr_in6*>(peer)->sin6_addr;
    if (IN6_IS_ADDR_LOOPBACK(&address)) return local;
    const auto* bytes = reinterpret_cast<const char*>(&address);
    if (!IN6_IS_ADDR_V4MAPPED(&address)) return {FamilyInternet6, std::string(bytes, 16)};
    // An IPv4 address reached over IPv6 is named as the IPv4 one.
    sockaddr_in mapped{};
    mapped.sin_family = AF_INET;
    std::memcpy(&mapped.sin_addr, bytes + 12, 4);
    return AddressOf(reinterpret_cast<const sockaddr*>(&mapped));
  }
  // Any other family, such as the AF_UNIX of a local socket, is named by the host name.
  return local;
}

}  // namespace

ServerAuthority AuthorityFor(const sockaddr* peer, int displayNumber) {
  const Address address = AddressOf(peer);
  const std::string number = std::to_string(displayNumber);
  // libXau takes the protocol names as non-const char pointers, so the constant is copied into a
  // writable buffer first.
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
