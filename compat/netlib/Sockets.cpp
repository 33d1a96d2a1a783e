// Opening, connecting, listening, accepting, reading, writing and closing.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstring>

#include "compat/netlib/LibraryState.h"

using namespace netlib;

namespace {

// NLaddress is in host order, so both fields go through htonl and htons.
sockaddr_in ToSockaddr(const NLaddress& address) {
  sockaddr_in result{};
  result.sin_family = AF_INET;
  result.sin_addr.s_addr = htonl(address.ip);
  result.sin_port = htons(address.port);
  return result;
}

void SetNonBlocking(int fd, bool nonBlocking) {
  const int flags = fcntl(fd, F_GETFL, 0);
  // Keeps every other flag and changes only O_NONBLOCK.
  fcntl(fd, F_SETFL, nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK));
}

NLenum ErrorFromErrno(int error) {
  switch (error) {
    case ECONNREFUSED:
      return NL_CON_REFUSED;
    case ECONNRESET:
    case EPIPE:
    case ENOTCONN:
      return NL_SOCK_DISCONNECT;
    default:
      return NL_SYSTEM_ERROR;
  }
}

// A datagram socket of our own descriptor: skips notices that carry no data
// and reports the peer's close as the end of the stream.
NLint ReadOwnDatagram(Socket& socket, void* buffer, NLint nbytes) {
  // At most 64 datagrams without data are skipped in one call; after that the call gives 0, as if
  // nothing were waiting.
  constexpr int kSkipLimit = 64;
  for (int i = 0; i < kSkipLimit; ++i) {
    if (socket.endSeen) {
      SetError(NL_MESSAGE_END);
      return NL_INVALID;
    }
    uint8_t kind = 0;
    // Scatters the kind byte into `kind` and the message straight into the caller's buffer; a
    // message longer than nbytes loses its tail.
    iovec parts[2] = {{&kind, 1}, {buffer, static_cast<size_t>(nbytes)}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    const ssize_t got = ::recvmsg(socket.fd, &message, 0);
    if (got < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
      SetError(ErrorFromErrno(errno));
      return NL_INVALID;
    }
    // A zero-length datagram has not even a kind byte and is skipped.
    if (got < 1) continue;
    // The kind byte is not counted: 11 bytes received give 10.
    if (kind == static_cast<uint8_t>(DatagramKind::kData)) return static_cast<NLint>(got - 1);
    // A close notice counts only on a connected socket; connect notices and other kinds are
    // skipped.
    if (kind == static_cast<uint8_t>(DatagramKind::kClose) && socket.connected) socket.endSeen = true;
  }
  return 0;
}

NLint ReadAccepted(Socket& socket, void* buffer, NLint nbytes) {
  // The channel is filled by pumping the listener, so the read takes the lock; an accepted socket
  // never waits for data.
  std::lock_guard<std::mutex> guard(State().lock);
  PumpListener(*socket.listener);
  Channel& channel = *socket.channel;
  if (channel.queue.empty()) {
    if (!channel.peerClosed) return 0;
    SetError(NL_MESSAGE_END);
    return NL_INVALID;
  }
  const std::vector<uint8_t>& front = channel.queue.front();
  const size_t count = std::min(front.size(), static_cast<size_t>(nbytes));
  // An empty datagram has no storage to copy from.
  if (count > 0) memcpy(buffer, front.data(), count);
  // The whole datagram is dropped even when only part fits: a 100-byte datagram read with nbytes
  // 40 gives 40 and lowers heldBytes by 100.
  channel.heldBytes -= front.size();
  channel.queue.pop_front();
  return static_cast<NLint>(count);
}

NLint ReadStream(Socket& socket, void* buffer, NLint nbytes) {
  const ssize_t got = ::recv(socket.fd, buffer, static_cast<size_t>(nbytes), 0);
  if (got > 0) return static_cast<NLint>(got);
  // recv gives 0 only when the peer has ended the stream.
  if (got == 0) {
    SetError(NL_MESSAGE_END);
    return NL_INVALID;
  }
  if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
  SetError(ErrorFromErrno(errno));
  return NL_INVALID;
}

}  // namespace

NLsocket nlOpen(NLushort port, NLenum type) {
  LibraryState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  if (!state.initialised) {
    SetError(NL_NO_NETWORK);
    return NL_INVALID;
  }
  if (type != NL_RELIABLE && type != NL_UNRELIABLE) {
    SetError(NL_INVALID_ENUM);
    return NL_INVALID;
  }
  auto socket = std::make_shared<Socket>();
  socket->type = type;
  socket->blocking = state.blockingIo;
  // Opened close-on-exec; the descriptor's type follows the socket type.
  socket->fd = ::socket(AF_INET, (type == NL_RELIABLE ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
  if (socket->fd < 0) {
    SetError(NL_SYSTEM_ERROR);
    return NL_INVALID;
  }
  if (type == NL_RELIABLE) {
    const int on = 1;
    setsockopt(socket->fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  }
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  local.sin_port = htons(port);
  // On a failed bind the socket is dropped here, and its destructor closes the descriptor.
  if (::bind(socket->fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0) {
    SetError(NL_SYSTEM_ERROR);
    return NL_INVALID;
  }
  // Blocking follows NL_BLOCKING_IO as it stood when the socket was opened.
  SetNonBlocking(socket->fd, !socket->blocking);
  const NLsocket id = state.nextSocket++;
  state.sockets.emplace(id, std::move(socket));
  return id;
}

NLboolean nlListen(NLsocket id) {
  std::lock_guard<std::mutex> guard(State().lock);
  const auto socket = FindSocket(id);
  if (socket == nullptr) return NL_FALSE;
  // Only a datagram socket that is neither connected nor accepted can listen.
  if (socket->type != NL_UNRELIABLE || socket->connected || socket->listener != nullptr) {
    SetError(NL_WRONG_TYPE);
    return NL_FALSE;
  }
  socket->listening = true;
  // The listener is pumped while the lock is held, so its descriptor never blocks, whatever
  // NL_BLOCKING_IO says.
  SetNonBlocking(socket->fd, true);
  return NL_TRUE;
}

NLsocket nlAcceptConnection(NLsocket id) {
  LibraryState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto listener = FindSocket(id);
  if (listener == nullptr) return NL_INVALID;
  if (!listener->listening) {
    SetError(NL_NOT_LISTEN);
    return NL_INVALID;
  }
  PumpListener(*listener);
  if (listener->pending.empty()) {
    SetError(NL_NO_PENDING);
    return NL_INVALID;
  }
  // The accepted socket gets no descriptor: it reads from the oldest pending channel and writes
  // through the listener, which it keeps alive.
  auto accepted = std::make_shared<Socket>();
  accepted->type = NL_UNRELIABLE;
  accepted->connected = true;
  accepted->listener = listener;
  accepted->channel = listener->pending.front();
  listener->pending.pop_front();
  const NLsocket newId = state.nextSocket++;
  state.sockets.emplace(newId, std::move(accepted));
  return newId;
}

NLboolean nlConnect(NLsocket id, const NLaddress* address) {
  std::shared_ptr<Socket> socket;
  {
    // Checks run under the lock, but the connect itself runs outside it, so a blocking connect
    // does not stall other threads; the shared pointer keeps the socket alive meanwhile.
    std::lock_guard<std::mutex> guard(State().lock);
    if (address == nullptr || !address->valid) {
      SetError(address == nullptr ? NL_NULL_POINTER : NL_BAD_ADDR);
      return NL_FALSE;
    }
    socket = FindSocket(id);
    if (socket == nullptr) return NL_FALSE;
    if (socket->listening || socket->listener != nullptr || socket->connected) {
      SetError(NL_WRONG_TYPE);
      return NL_FALSE;
    }
  }
  const sockaddr_in target = ToSockaddr(*address);
  const int result = ::connect(socket->fd, reinterpret_cast<const sockaddr*>(&target), sizeof(target));
  // Saved at once, before anything else can change errno.
  const int error = errno;
  // A stream that does not block goes on connecting after the call; reads
  // and writes wait for it by giving 0.
  const bool underway = result != 0 && error == EINPROGRESS && socket->type == NL_RELIABLE && !socket->blocking;
  if (result != 0 && !underway) {
    SetError(ErrorFromErrno(error));
    return NL_FALSE;
  }
  // A datagram socket announces itself with a kConnect notice that carries no message.
  if (socket->type == NL_UNRELIABLE &&
      SendDatagram(socket->fd, nullptr, DatagramKind::kConnect, nullptr, 0) < 0) {
    SetError(ErrorFromErrno(errno));
    return NL_FALSE;
  }
  std::lock_guard<std::mutex> guard(State().lock);
  socket->connected = true;
  return NL_TRUE;
}

NLboolean nlClose(NLsocket id) {
  std::lock_guard<std::mutex> guard(State().lock);
  if (FindSocket(id) == nullptr) return NL_FALSE;
  CloseLocked(id);
  return NL_TRUE;
}

namespace {

// The socket a read or write goes to, or null (with the error set) when the
// id or the buffer is not usable.
std::shared_ptr<Socket> TransferSocket(NLsocket id, const void* buffer, NLint nbytes) {
  std::shared_ptr<Socket> socket;
  {
    std::lock_guard<std::mutex> guard(State().lock);
    socket = FindSocket(id);
  }
  if (socket == nullptr) return nullptr;
  // nbytes of 0 passes; a negative count is reported as NL_NULL_POINTER.
  if (buffer == nullptr || nbytes < 0) {
    SetError(NL_NULL_POINTER);
    return nullptr;
  }
  return socket;
}

}  // namespace

NLint nlRead(NLsocket id, void* buffer, NLint nbytes) {
  const std::shared_ptr<Socket> socket = TransferSocket(id, buffer, nbytes);
  if (socket == nullptr) return NL_INVALID;
  if (socket->listening) {
    SetError(NL_WRONG_TYPE);
    return NL_INVALID;
  }
  // Checked before the type, since accepted sockets are also NL_UNRELIABLE but have no descriptor
  // to read.
  if (socket->listener != nullptr) return ReadAccepted(*socket, buffer, nbytes);
  if (socket->type == NL_UNRELIABLE) return ReadOwnDatagram(*socket, buffer, nbytes);
  return ReadStream(*socket, buffer, nbytes);
}

NLint nlWrite(NLsocket id, const void* buffer, NLint nbytes) {
  const std::shared_ptr<Socket> socket = TransferSocket(id, buffer, nbytes);
  if (socket == nullptr) return NL_INVALID;
  ssize_t sent;
  if (socket->type == NL_RELIABLE) {
    // MSG_NOSIGNAL makes a broken stream give EPIPE, reported as NL_SOCK_DISCONNECT, in place of
    // the signal.
    sent = ::send(socket->fd, buffer, static_cast<size_t>(nbytes), MSG_NOSIGNAL);
    // A full send buffer gives 0, not an error.
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
  } else if (socket->listener != nullptr) {
    // Addressed to the channel's peer through the listener's descriptor.
    sent = SendDatagram(socket->listener->fd, &socket->channel->peer, DatagramKind::kData, buffer,
                        static_cast<size_t>(nbytes));
  } else if (socket->connected) {
    sent = SendDatagram(socket->fd, nullptr, DatagramKind::kData, buffer, static_cast<size_t>(nbytes));
  } else {
    SetError(NL_WRONG_TYPE);
    return NL_INVALID;
  }
  if (sent < 0) {
    SetError(ErrorFromErrno(errno));
    return NL_INVALID;
  }
  // The count excludes the kind byte.
  return static_cast<NLint>(sent);
}
