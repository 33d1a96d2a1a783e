// Start-up, shut-down, switches, the last error and the socket table.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "compat/netlib/LibraryState.h"

namespace netlib {

namespace {
// Kept per thread, so each thread reads only the errors its own calls set; starts as NL_NO_ERROR,
// and nothing in this file clears it after a call succeeds.
thread_local NLenum tLastError = NL_NO_ERROR;
}

// Built on the first call and shared by every call after it; the language makes this first
// construction safe when several threads race to it.
LibraryState& State() {
  static LibraryState state;
  return state;
}

void SetError(NLenum error) { tLastError = error; }

// Accepted datagram sockets hold -1, so only a socket that owns its descriptor closes one, and
// only when the last shared pointer to it goes.
Socket::~Socket() {
  if (fd >= 0) ::close(fd);
}

std::shared_ptr<Socket> FindSocket(NLsocket socket) {
  auto& sockets = State().sockets;
  const auto found = sockets.find(socket);
  if (found == sockets.end()) {
    SetError(NL_INVALID_SOCKET);
    return nullptr;
  }
  return found->second;
}

void CloseLocked(NLsocket id) {
  LibraryState& state = State();
  const auto found = state.sockets.find(id);
  if (found == state.sockets.end()) return;
  // Copied before the table entry is erased, so the socket outlives the erase and the rest of this
  // function can still use it.
  const std::shared_ptr<Socket> socket = found->second;
  state.sockets.erase(found);
  for (auto& [group, members] : state.groups)
    members.erase(std::remove(members.begin(), members.end(), id), members.end());

  if (socket->type == NL_UNRELIABLE) {
    if (socket->listener == nullptr) {
      // No close notice goes out once the peer's own close has arrived, and none from a socket
      // that never connected.
      if (socket->connected && !socket->endSeen)
        SendDatagram(socket->fd, nullptr, DatagramKind::kClose, nullptr, 0);
    } else {
      // An accepted socket has no descriptor of its own: its peer hears of
      // the close through the listener's.
      Socket& listener = *socket->listener;
      SendDatagram(listener.fd, &socket->channel->peer, DatagramKind::kClose, nullptr, 0);
      const auto channel = listener.channels.find(PeerKey(socket->channel->peer));
      // Erases the entry only while it still maps to this socket's channel, so a different channel
      // under the same peer key stays.
      if (channel != listener.channels.end() && channel->second == socket->channel)
        listener.channels.erase(channel);
    }
  } else if (socket->fd >= 0) {
    // Wakes a thread blocked in a read of this socket.
    ::shutdown(socket->fd, SHUT_RDWR);
  }
}

}  // namespace netlib

using namespace netlib;

NLboolean nlInit() {
  LibraryState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.initialised = true;
  return NL_TRUE;
}

void nlShutdown() {
  LibraryState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  while (!state.sockets.empty()) CloseLocked(state.sockets.begin()->first);
  state.groups.clear();
  state.initialised = false;
}

NLboolean nlSelectNetwork(NLenum network) {
  LibraryState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  if (!state.initialised) {
    SetError(NL_NO_NETWORK);
    return NL_FALSE;
  }
  // Only the IP driver exists, and choosing it changes no state.
  if (network != NL_IP) {
    SetError(NL_INVALID_ENUM);
    return NL_FALSE;
  }
  return NL_TRUE;
}

// Sockets copy blockingIo when opened, so a change applies only to sockets nlOpen makes
// afterwards.
static NLboolean SetSwitch(NLenum name, bool on) {
  LibraryState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  switch (name) {
    case NL_BLOCKING_IO:
      state.blockingIo = on;
      return NL_TRUE;
    case NL_SOCKET_STATS:
      state.socketStats = on;
      return NL_TRUE;
    default:
      SetError(NL_INVALID_ENUM);
      return NL_FALSE;
  }
}

NLboolean nlEnable(NLenum name) { return SetSwitch(name, true); }
NLboolean nlDisable(NLenum name) { return SetSwitch(name, false); }

// Reading the error does not clear it.
NLenum nlGetError() { return tLastError; }
