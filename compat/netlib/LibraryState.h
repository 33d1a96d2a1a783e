// Internal state of the network library: the socket table, groups and
// switches, guarded by one lock. Sockets are shared so that a call that
// works on a socket outside the lock keeps it alive while another thread
// closes it.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "compat/netlib/NetLib.h"

namespace netlib {

// The first byte of every datagram on the wire says what it carries.
enum class DatagramKind : uint8_t { kData = 0, kConnect = 1, kClose = 2 };

// Datagrams a listener holds for one peer that have not been read yet.
// Bounded, so a flooding peer costs a fixed amount of memory.
inline constexpr size_t kChannelQueueLimit = 256;
// Bytes a listener keeps of one datagram: no message its callers read is
// larger, and a longer read would only see the start of it anyway.
inline constexpr size_t kLargestKeptDatagram = 4096;
// Unread bytes a listener holds for one peer: room for a burst of 126
// largest game messages, while a peer sending big datagrams is held to it.
inline constexpr size_t kChannelByteLimit = 256 * 1024;
// Peers that sent something but were not accepted yet.
inline constexpr size_t kPendingLimit = 32;

struct Channel {
  sockaddr_in peer{};
  std::deque<std::vector<uint8_t>> queue;
  size_t heldBytes = 0;  // the sum of the queued datagrams' sizes
  bool peerClosed = false;
};

struct Socket {
  ~Socket();

  NLenum type = NL_UNRELIABLE;
  int fd = -1;  // -1 for sockets accepted from a datagram listener
  bool blocking = false;
  // Read by calls that work outside the lock.
  std::atomic<bool> listening{false};
  std::atomic<bool> connected{false};
  std::atomic<bool> endSeen{false};  // the peer's close notice arrived

  // Listening datagram socket: every peer it has heard from, and those not
  // yet accepted in arrival order.
  std::map<uint64_t, std::shared_ptr<Channel>> channels;
  std::deque<std::shared_ptr<Channel>> pending;
  std::vector<uint8_t> receiveBuffer;

  // Accepted datagram socket: reads come from the channel, writes go out
  // through the listener's descriptor.
  std::shared_ptr<Socket> listener;
  std::shared_ptr<Channel> channel;
};

struct LibraryState {
  std::mutex lock;
  bool initialised = false;
  bool blockingIo = false;
  bool socketStats = false;
  NLsocket nextSocket = 1;
  NLint nextGroup = 1;
  std::map<NLsocket, std::shared_ptr<Socket>> sockets;
  std::map<NLint, std::vector<NLsocket>> groups;
  // Test seams (NetLibTestHooks.h).
  NLenum groupAddError = NL_NO_ERROR;
  NLenum pollError = NL_NO_ERROR;
  int groupsNotDestroyed = 0;
};

LibraryState& State();
void SetError(NLenum error);
// Looks a socket up; sets NL_INVALID_SOCKET and gives null when unknown.
// Call with the lock held.
std::shared_ptr<Socket> FindSocket(NLsocket socket);
// Removes a socket from the table and every group, telling a connected
// datagram peer. Call with the lock held.
void CloseLocked(NLsocket socket);
// Moves what arrived at a listening datagram socket into its channels.
// Call with the lock held.
void PumpListener(Socket& listener);
// Sorts one arrived datagram (its kind byte first) into the listener's
// channel for the sender. Call with the lock held.
void TakeDatagram(Socket& listener, const sockaddr_in& from, const uint8_t* bytes, size_t count);
uint64_t PeerKey(const sockaddr_in& address);
// Sends one datagram of the given kind carrying bytes; the bytes sent
// without the kind byte, or -1.
ssize_t SendDatagram(int fd, const sockaddr_in* to, DatagramKind kind, const void* bytes, size_t count);

}  // namespace netlib
