// Test seam: the machine's address list that nlGetAllLocalAddr reports.
// Only the loopback address is reported unless a test sets its own list.
#pragma once

#include <vector>

#include "compat/netlib/NetLib.h"

// An empty list restores the loopback-only answer.
void NetlibSetLocalAddresses(const std::vector<NLaddress>& addresses);
