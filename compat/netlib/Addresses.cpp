// Local addresses, name lookup, ports and address text.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "compat/netlib/LibraryState.h"
#include "compat/netlib/NetLibTestHooks.h"

using namespace netlib;

namespace {

constexpr uint32_t kLoopback = 0x7F000001;

// One list serves the process, guarded by `lock`. A non-empty `injected` wins over everything
// else. `answer` holds the last result, which nlGetAllLocalAddr points into.
struct LocalAddressList {
  std::mutex lock;
  std::vector<NLaddress> injected;
  std::optional<std::vector<NetlibInterfaceAddress>> interfaces;  // none: the system's
  std::vector<NLaddress> answer;
};

LocalAddressList& LocalAddresses() {
  static LocalAddressList list;
  return list;
}

// The system's interface list; empty when it cannot be read.
std::vector<NetlibInterfaceAddress> SystemInterfaces() {
  std::vector<NetlibInterfaceAddress> interfaces;
  ifaddrs* all = nullptr;
  if (::getifaddrs(&all) != 0) return interfaces;
  for (const ifaddrs* entry = all; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr) continue;
    NetlibInterfaceAddress address;
    address.family = entry->ifa_addr->sa_family;
    address.flags = entry->ifa_flags;
    if (address.family == AF_INET)
      address.ip = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
    interfaces.push_back(address);
  }
  ::freeifaddrs(all);
  return interfaces;
}

bool IsLoopback(const NetlibInterfaceAddress& address) {
  return (address.flags & IFF_LOOPBACK) != 0 || (address.ip >> 24) == 127;
}

// The IPv4 addresses of the interfaces that are up, each once: those the
// rest of the network can reach first, in the system's order, then the
// loopback ones. A machine without any still reaches itself on 127.0.0.1.
std::vector<NLaddress> OwnAddresses(const std::vector<NetlibInterfaceAddress>& interfaces) {
  std::vector<NLaddress> own;
  // The first pass collects reachable addresses and the second adds the loopback ones after them.
  for (const bool loopback : {false, true}) {
    for (const NetlibInterfaceAddress& address : interfaces) {
      if (address.family != AF_INET || (address.flags & IFF_UP) == 0 || IsLoopback(address) != loopback) continue;
      // Duplicates are recognised by ip alone; every entry gets port 0.
      const bool listed = std::any_of(own.begin(), own.end(), [&](const NLaddress& a) { return a.ip == address.ip; });
      if (!listed) own.push_back(NLaddress{address.ip, 0, NL_TRUE});
    }
  }
  if (own.empty()) own.push_back(NLaddress{kLoopback, 0, NL_TRUE});
  return own;
}

}  // namespace

void NetlibSetLocalAddresses(const std::vector<NLaddress>& addresses) {
  LocalAddressList& list = LocalAddresses();
  std::lock_guard<std::mutex> guard(list.lock);
  // An empty vector ends the injection, since nlGetAllLocalAddr falls back to the interfaces when
  // `injected` is empty.
  list.injected = addresses;
}

void NetlibSetInterfaces(std::optional<std::vector<NetlibInterfaceAddress>> interfaces) {
  LocalAddressList& list = LocalAddresses();
  std::lock_guard<std::mutex> guard(list.lock);
  // Passing nullopt returns to the system's interface list.
  list.interfaces = std::move(interfaces);
}

NLboolean nlGetLocalAddr(NLsocket id, NLaddress* address) {
  if (address == nullptr) {
    SetError(NL_NULL_POINTER);
    return NL_FALSE;
  }
  // Holding the library lock keeps the socket from being removed during the lookup.
  std::lock_guard<std::mutex> guard(State().lock);
  const auto socket = FindSocket(id);
  if (socket == nullptr) return NL_FALSE;
  sockaddr_in local{};
  socklen_t size = sizeof(local);
  // A channel socket has no descriptor of its own, so the listener's bound port is used.
  const int fd = socket->listener != nullptr ? socket->listener->fd : socket->fd;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0) {
    SetError(NL_SYSTEM_ERROR);
    return NL_FALSE;
  }
  // Sockets are bound to every interface; the address through which the
  // machine reaches itself is the loopback one.
  address->ip = kLoopback;
  address->port = ntohs(local.sin_port);
  address->valid = NL_TRUE;
  return NL_TRUE;
}

// Every call rebuilds `answer`, so the returned pointer stays valid only until the next call;
// callers should copy the entries first.
const NLaddress* nlGetAllLocalAddr(NLint* count) {
  LocalAddressList& list = LocalAddresses();
  std::lock_guard<std::mutex> guard(list.lock);
  if (!list.injected.empty())
    list.answer = list.injected;
  else
    list.answer = OwnAddresses(list.interfaces ? *list.interfaces : SystemInterfaces());
  if (count != nullptr) *count = static_cast<NLint>(list.answer.size());
  return list.answer.data();
}

namespace {

bool SystemResolve(const char* name, uint32_t* ip) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // SOCK_STREAM keeps getaddrinfo from repeating each address once per socket type; only the first
  // result is used.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr) return false;
  *ip = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  ::freeaddrinfo(found);
  return true;
}

struct ResolverSetting {
  std::mutex lock;
  NetlibResolver resolve;  // empty: the system's
};

ResolverSetting& Resolver() {
  static ResolverSetting setting;
  return setting;
}

NetlibResolver CurrentResolver() {
  ResolverSetting& setting = Resolver();
  std::lock_guard<std::mutex> guard(setting.lock);
  // A copy of the resolver is returned, so the caller runs it without the lock, and a later
  // NetlibSetResolver does not affect a lookup already started.
  return setting.resolve ? setting.resolve : NetlibResolver(SystemResolve);
}

// One lookup, shared between the caller and the thread that asks the
// resolver, so that whichever finishes last frees it.
struct Lookup {
  std::string name;
  NetlibResolver resolve;
  std::mutex lock;
  std::condition_variable answered;
  bool done = false;
  bool found = false;
  uint32_t ip = 0;
};

bool CheckLookupArguments(const char* name, NLaddress* address) {
  if (name == nullptr || address == nullptr) {
    SetError(NL_NULL_POINTER);
    return false;
  }
  // On an empty name or a failed lookup the address is left invalid; with a null pointer it is
  // untouched.
  address->valid = NL_FALSE;
  if (name[0] == '\0') {
    SetError(NL_BAD_ADDR);
    return false;
  }
  return true;
}

NLboolean TakeAnswer(bool found, uint32_t ip, NLaddress* address) {
  if (!found) {
    SetError(NL_BAD_ADDR);
    return NL_FALSE;
  }
  address->ip = ip;
  address->port = 0;
  address->valid = NL_TRUE;
  return NL_TRUE;
}

}  // namespace

void NetlibSetResolver(NetlibResolver resolve) {
  ResolverSetting& setting = Resolver();
  std::lock_guard<std::mutex> guard(setting.lock);
  setting.resolve = std::move(resolve);
}

NLboolean nlGetAddrFromName(const char* name, NLaddress* address) {
  if (!CheckLookupArguments(name, address)) return NL_FALSE;
  uint32_t ip = 0;
  const bool found = CurrentResolver()(name, &ip);
  return TakeAnswer(found, ip, address);
}

NLboolean nlGetAddrFromNameWithin(const char* name, NLaddress* address, NLint timeout) {
  // A timeout of zero or less waits for as long as the resolver takes.
  if (timeout <= 0) return nlGetAddrFromName(name, address);
  if (!CheckLookupArguments(name, address)) return NL_FALSE;
  // The thread's copy of the shared_ptr keeps the lookup alive after a caller that timed out has
  // returned.
  auto lookup = std::make_shared<Lookup>();
  lookup->name = name;
  lookup->resolve = CurrentResolver();
  try {
    // The system's resolver cannot be interrupted: it answers on a thread of
    // its own, which outlives a caller that stopped waiting.
    std::thread([lookup] {
      uint32_t ip = 0;
      const bool found = lookup->resolve(lookup->name.c_str(), &ip);
      std::lock_guard<std::mutex> guard(lookup->lock);
      lookup->found = found;
      lookup->ip = ip;
      lookup->done = true;
      lookup->answered.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    SetError(NL_SYSTEM_ERROR);
    return NL_FALSE;
  }
  std::unique_lock<std::mutex> hold(lookup->lock);
  // The predicate guards against spurious wakeups. For example, with a timeout of 500 the call
  // gives up after about half a second, leaving the address invalid; the thread's later answer is
  // then discarded.
  if (!lookup->answered.wait_for(hold, std::chrono::milliseconds(timeout), [&] { return lookup->done; })) {
    SetError(NL_SYSTEM_ERROR);
    return NL_FALSE;
  }
  return TakeAnswer(lookup->found, lookup->ip, address);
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
