// Test seams: the machine's address list that nlGetAllLocalAddr reports,
// and datagrams handed to a listening socket without a real sender.
#pragma once

#include <cstddef>
#include <vector>

#include "compat/netlib/NetLib.h"

// Only the loopback address is reported unless a test sets its own list;
// an empty list restores the loopback-only answer.
void NetlibSetLocalAddresses(const std::vector<NLaddress>& addresses);

// Treats bytes (the wire form: a kind byte, then the message) as a datagram
// that arrived at the listening socket from the address; false when the
// socket is not a listening datagram socket.
NLboolean NetlibInjectDatagram(NLsocket listener, const NLaddress& from, const void* bytes, size_t count);
