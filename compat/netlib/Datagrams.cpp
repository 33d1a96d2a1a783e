// The datagram wire of the library: one kind byte before the message, and
// the listener that sorts arriving datagrams into one channel per peer.
#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>

#include "compat/netlib/LibraryState.h"
#include "compat/netlib/NetLibTestHooks.h"

namespace netlib {

namespace {
// One pump reads at most this many datagrams, so a flood cannot hold the
// library's lock for long; the rest waits in the kernel for the next pump.
constexpr int kPumpBatch = 256;
}

uint64_t PeerKey(const sockaddr_in& address) {
  return (static_cast<uint64_t>(ntohl(address.sin_addr.s_addr)) << 16) | ntohs(address.sin_port);
}

ssize_t SendDatagram(int fd, const sockaddr_in* to, DatagramKind kind, const void* bytes, size_t count) {
  uint8_t kindByte = static_cast<uint8_t>(kind);
  iovec parts[2] = {{&kindByte, 1}, {const_cast<void*>(bytes), count}};
  msghdr message{};
  message.msg_name = const_cast<sockaddr_in*>(to);
  message.msg_namelen = to != nullptr ? sizeof(*to) : 0;
  message.msg_iov = parts;
  message.msg_iovlen = count > 0 ? 2 : 1;
  const ssize_t sent = ::sendmsg(fd, &message, MSG_NOSIGNAL);
  return sent < 1 ? -1 : sent - 1;
}

void PumpListener(Socket& listener) {
  // The kind byte and the part of a datagram that is kept; the kernel drops
  // the rest of a longer one.
  if (listener.receiveBuffer.empty()) listener.receiveBuffer.resize(1 + kLargestKeptDatagram);
  for (int i = 0; i < kPumpBatch; ++i) {
    sockaddr_in from{};
    socklen_t fromSize = sizeof(from);
    const ssize_t got = ::recvfrom(listener.fd, listener.receiveBuffer.data(), listener.receiveBuffer.size(),
                                   MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (got < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      continue;  // an error report about an earlier send; go on reading
    }
    if (from.sin_family != AF_INET) continue;
    TakeDatagram(listener, from, listener.receiveBuffer.data(), static_cast<size_t>(got));
  }
}

void TakeDatagram(Socket& listener, const sockaddr_in& from, const uint8_t* bytes, size_t count) {
  if (count < 1) return;
  const auto kind = static_cast<DatagramKind>(bytes[0]);
  if (kind != DatagramKind::kData && kind != DatagramKind::kConnect && kind != DatagramKind::kClose) return;

  const uint64_t key = PeerKey(from);
  auto found = listener.channels.find(key);
  // A peer that closed and comes back from the same address is new.
  if (found != listener.channels.end() && found->second->peerClosed && kind != DatagramKind::kClose) {
    listener.channels.erase(found);
    found = listener.channels.end();
  }
  if (found == listener.channels.end()) {
    if (kind == DatagramKind::kClose || listener.pending.size() >= kPendingLimit) return;
    auto channel = std::make_shared<Channel>();
    channel->peer = from;
    listener.pending.push_back(channel);
    found = listener.channels.emplace(key, channel).first;
  }
  Channel& channel = *found->second;
  if (kind == DatagramKind::kClose) {
    channel.peerClosed = true;
    return;
  }
  if (kind != DatagramKind::kData) return;
  const size_t kept = std::min(count - 1, kLargestKeptDatagram);
  // A datagram that does not fit is lost, as one the kernel had no room for.
  if (channel.queue.size() >= kChannelQueueLimit || channel.heldBytes + kept > kChannelByteLimit) return;
  channel.queue.emplace_back(bytes + 1, bytes + 1 + kept);
  channel.heldBytes += kept;
}

}  // namespace netlib

NLboolean NetlibInjectDatagram(NLsocket id, const NLaddress& from, const void* bytes, size_t count) {
  using namespace netlib;
  std::lock_guard<std::mutex> guard(State().lock);
  const auto listener = FindSocket(id);
  if (listener == nullptr || !listener->listening || (bytes == nullptr && count > 0)) return NL_FALSE;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(from.ip);
  address.sin_port = htons(from.port);
  TakeDatagram(*listener, address, static_cast<const uint8_t*>(bytes), count);
  return NL_TRUE;
}
