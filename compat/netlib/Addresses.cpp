// Local addresses, name lookup, ports and address text.
#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstdio>
#include <mutex>

#include "compat/netlib/LibraryState.h"
#include "compat/netlib/NetLibTestHooks.h"

using namespace netlib;

namespace {

constexpr uint32_t kLoopback = 0x7F000001;

struct LocalAddressList {
  std::mutex lock;
  std::vector<NLaddress> injected;
  std::vector<NLaddress> answer;
};

LocalAddressList& LocalAddresses() {
  static LocalAddressList list;
  return list;
}

}  // namespace

void NetlibSetLocalAddresses(const std::vector<NLaddress>& addresses) {
  LocalAddressList& list = LocalAddresses();
  std::lock_guard<std::mutex> guard(list.lock);
  list.injected = addresses;
}

NLboolean nlGetLocalAddr(NLsocket id, NLaddress* address) {
  if (address == nullptr) {
    SetError(NL_NULL_POINTER);
    return NL_FALSE;
  }
  std::lock_guard<std::mutex> guard(State().lock);
  const auto socket = FindSocket(id);
  if (socket == nullptr) return NL_FALSE;
  sockaddr_in local{};
  socklen_t size = sizeof(local);
  const int fd = socket->listener != nullptr ? socket->listener->fd : socket->fd;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0) {
    SetError(NL_SYSTEM_ERROR);
    return NL_FALSE;
  }
  // Sockets are bound to every interface; the machine's own address here is
  // the loopback one.
  address->ip = kLoopback;
  address->port = ntohs(local.sin_port);
  address->valid = NL_TRUE;
  return NL_TRUE;
}

const NLaddress* nlGetAllLocalAddr(NLint* count) {
  LocalAddressList& list = LocalAddresses();
  std::lock_guard<std::mutex> guard(list.lock);
  list.answer = list.injected;
  if (list.answer.empty()) list.answer.push_back(NLaddress{kLoopback, 0, NL_TRUE});
  if (count != nullptr) *count = static_cast<NLint>(list.answer.size());
  return list.answer.data();
}

NLboolean nlGetAddrFromName(const char* name, NLaddress* address) {
  if (name == nullptr || address == nullptr) {
    SetError(NL_NULL_POINTER);
    return NL_FALSE;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (name[0] == '\0' || ::getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr) {
    address->valid = NL_FALSE;
    SetError(NL_BAD_ADDR);
    return NL_FALSE;
  }
  const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  address->ip = ntohl(ipv4->sin_addr.s_addr);
  address->port = 0;
  address->valid = NL_TRUE;
  ::freeaddrinfo(found);
  return NL_TRUE;
}

NLboolean nlSetAddrPort(NLaddress* address, NLushort port) {
  if (address == nullptr) {
    SetError(NL_NULL_POINTER);
    return NL_FALSE;
  }
  address->port = port;
  return NL_TRUE;
}

char* nlAddrToString(const NLaddress* address, char* string) {
  if (address == nullptr || string == nullptr) {
    SetError(NL_NULL_POINTER);
    return nullptr;
  }
  const uint32_t ip = address->ip;
  if (address->port == 0)
    snprintf(string, kNlAddressTextSize, "%u.%u.%u.%u", ip >> 24, (ip >> 16) & 255, (ip >> 8) & 255, ip & 255);
  else
    snprintf(string, kNlAddressTextSize, "%u.%u.%u.%u:%u", ip >> 24, (ip >> 16) & 255, (ip >> 8) & 255, ip & 255,
             address->port);
  return string;
}
