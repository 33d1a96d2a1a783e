// The datagram wire of the library: one kind byte before the message, and
// the listener that sorts arriving datagrams into one channel per peer.
#include <sys/socket.h>
#include <sys/uio.h>

#include "compat/netlib/LibraryState.h"

namespace netlib {

namespace {
// One pump reads at most this many datagrams, so a flood cannot hold the
// library's lock for long; the rest waits in the kernel for the next pump.
constexpr int kPumpBatch = 256;
constexpr size_t kLargestDatagram = 65536;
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
  if (listener.receiveBuffer.empty()) listener.receiveBuffer.resize(kLargestDatagram);
  for (int i = 0; i < kPumpBatch; ++i) {
    sockaddr_in from{};
    socklen_t fromSize = sizeof(from);
    const ssize_t got = ::recvfrom(listener.fd, listener.receiveBuffer.data(), listener.receiveBuffer.size(),
                                   MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (got < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      continue;  // an error report about an earlier send; go on reading
    }
    if (got < 1 || from.sin_family != AF_INET) continue;
    const auto kind = static_cast<DatagramKind>(listener.receiveBuffer[0]);
    if (kind != DatagramKind::kData && kind != DatagramKind::kConnect && kind != DatagramKind::kClose) continue;

    const uint64_t key = PeerKey(from);
    auto found = listener.channels.find(key);
    // A peer that closed and comes back from the same address is new.
    if (found != listener.channels.end() && found->second->peerClosed && kind != DatagramKind::kClose) {
      listener.channels.erase(found);
      found = listener.channels.end();
    }
    if (found == listener.channels.end()) {
      if (kind == DatagramKind::kClose || listener.pending.size() >= kPendingLimit) continue;
      auto channel = std::make_shared<Channel>();
      channel->peer = from;
      listener.pending.push_back(channel);
      found = listener.channels.emplace(key, channel).first;
    }
    Channel& channel = *found->second;
    if (kind == DatagramKind::kClose) {
      channel.peerClosed = true;
    } else if (kind == DatagramKind::kData && channel.queue.size() < kChannelQueueLimit) {
      channel.queue.emplace_back(listener.receiveBuffer.begin() + 1, listener.receiveBuffer.begin() + got);
    }
  }
}

}  // namespace netlib
