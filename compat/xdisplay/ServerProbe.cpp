#include "compat/xdisplay/ServerProbe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A connection set-up for protocol version 0.0, little-endian, with no
// authorisation: byte order, pad, major and minor version, the lengths of
// the authorisation name and data, pad. Every server refuses the version
// at once, so the probe never becomes a client: a server that resets when
// its last client leaves (Xvfb, Xorg without -noreset) is not made to reset
// by the probe's end, just before the connection that is to be kept.
constexpr unsigned char kRefusedSetUp[12] = {'l', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// A full queue of a local server that takes no connections (a stopped one)
// refuses a connection that does not wait; it is tried again this often.
constexpr auto kQueueRetry = std::chrono::milliseconds(10);

enum class Reach { kTaken, kRefused, kNoAnswer };

class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Waits for the events until the deadline: the events that came, or 0.
short WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd watched{fd, events, 0};
    const int ready = poll(&watched, 1, left > 0 ? static_cast<int>(left) : 0);
    if (ready > 0) return watched.revents;
    if (ready == 0 || errno != EINTR) return 0;
  }
}

// Connects without blocking, waiting no later than the deadline.
Reach Connect(const Socket& socket, const sockaddr* address, socklen_t length, Clock::time_point deadline) {
  while (connect(socket.fd(), address, length) != 0) {
    if (errno == EAGAIN) {
      if (Clock::now() >= deadline) return Reach::kNoAnswer;
      std::this_thread::sleep_for(kQueueRetry);
      continue;
    }
    // An interrupted connect goes on by itself, like one in progress.
    if (errno != EINPROGRESS && errno != EINTR) return Reach::kRefused;
    if (WaitFor(socket.fd(), POLLOUT, deadline) == 0) return Reach::kNoAnswer;
    int error = 0;
    socklen_t size = sizeof error;
    getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &size);
    return error == 0 ? Reach::kTaken : Reach::kRefused;
  }
  return Reach::kTaken;
}

// Sends the set-up the server refuses and waits for its first byte, or for
// the connection's end.
ServerAnswer Ask(const Socket& socket, Clock::time_point deadline) {
  if (send(socket.fd(), kRefusedSetUp, sizeof kRefusedSetUp, MSG_NOSIGNAL) < 0) return ServerAnswer::kAnswered;
  return WaitFor(socket.fd(), POLLIN, deadline) != 0 ? ServerAnswer::kAnswered : ServerAnswer::kSilent;
}

std::optional<ServerAnswer> AskAt(int family, const sockaddr* address, socklen_t length,
                                  Clock::time_point deadline) {
  const Socket socket(::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (socket.fd() < 0) return std::nullopt;
  switch (Connect(socket, address, length, deadline)) {
    case Reach::kRefused:
      return std::nullopt;
    case Reach::kNoAnswer:
      return ServerAnswer::kSilent;
    case Reach::kTaken:
      break;
  }
  return Ask(socket, deadline);
}

std::optional<ServerAnswer> AskLocal(const ServerRoute& route, Clock::time_point deadline) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // An abstract name starts with a zero byte and is not terminated.
  const size_t start = route.kind == ServerRoute::Kind::kAbstractSocket ? 1 : 0;
  if (start + route.where.size() >= sizeof address.sun_path) return std::nullopt;
  memcpy(address.sun_path + start, route.where.data(), route.where.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + route.where.size() +
                                             (start == 0 ? 1 : 0));
  return AskAt(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length, deadline);
}

std::optional<ServerAnswer> AskTcp(const ServerRoute& route, Clock::time_point deadline) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (getaddrinfo(route.where.c_str(), std::to_string(route.port).c_str(), &hints, &found) != 0) return std::nullopt;
  std::optional<ServerAnswer> answer;
  for (const addrinfo* at = found; at != nullptr && !answer; at = at->ai_next)
    answer = AskAt(at->ai_family, at->ai_addr, at->ai_addrlen, deadline);
  freeaddrinfo(found);
  return answer;
}

}  // namespace

ServerAnswer AskServer(const std::vector<ServerRoute>& routes, Clock::time_point deadline) {
  for (const ServerRoute& route : routes) {
    const std::optional<ServerAnswer> answer =
        route.kind == ServerRoute::Kind::kTcp ? AskTcp(route, deadline) : AskLocal(route, deadline);
    if (answer) return *answer;
  }
  return ServerAnswer::kNobodyListens;
}
