// Test seams: the machine's address list that nlGetAllLocalAddr reports,
// datagrams handed to a listening socket without a real sender, a resolver
// in place of the system's, and calls made to fail, so that callers' paths
// for what a working machine rarely does can be reached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "compat/netlib/NetLib.h"

// Only the loopback address is reported unless a test sets its own list;
// an empty list restores the loopback-only answer.
void NetlibSetLocalAddresses(const std::vector<NLaddress>& addresses);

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
