// Test seams: the machine's address list that nlGetAllLocalAddr reports or
// the interface list it reads, datagrams handed to a listening socket
// without a real sender, a resolver in place of the system's, and calls made
// to fail, so that callers' paths for what a working machine rarely does
// can be reached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "compat/netlib/NetLib.h"

// nlGetAllLocalAddr reports these addresses, as given, in place of the
// machine's own; an empty list restores the machine's.
void NetlibSetLocalAddresses(const std::vector<NLaddress>& addresses);

// One entry of the system's interface list as nlGetAllLocalAddr reads it.
struct NetlibInterfaceAddress {
  int family = 0;      // AF_INET, AF_INET6, ...
  uint32_t ip = 0;     // an IPv4 address in host order; unused otherwise
  unsigned flags = 0;  // IFF_UP, IFF_LOOPBACK, ...
};
// nlGetAllLocalAddr reads this list in place of the system's (getifaddrs);
// no list restores the system's.
void NetlibSetInterfaces(std::optional<std::vector<NetlibInterfaceAddress>> interfaces);

// Treats bytes (the wire form: a kind byte, then the message) as a datagram
// that arrived at the listening socket from the address; false when the
// socket is not a listening datagram socket.
NLboolean NetlibInjectDatagram(NLsocket listener, const NLaddress& from, const void* bytes, size_t count);

// Name lookups ask `resolve` (the name in, the IPv4 address in host order
// out; false when the name is unknown) instead of the system's resolver;
// an empty function restores the system's. A lookup that has started keeps
// the resolver it started with.
using NetlibResolver = std::function<bool(const char* name, uint32_t* ip)>;
void NetlibSetResolver(NetlibResolver resolve);

// Calls that can be made to fail: while a call's error is set (anything but
// NL_NO_ERROR), every call of it fails with that error.
enum class NetlibCall { kGroupAddSocket, kPollGroup };
void NetlibFailCalls(NetlibCall call, NLenum error);

// Groups made by nlGroupCreate and not yet given to nlGroupDestroy, whether
// or not a shut-down has dropped them since.
int NetlibGroupsNotDestroyed();
