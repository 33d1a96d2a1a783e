/*
 * Opens a connection to an X server and completes the X11 connection set-up, with every step held
 * to one deadline. ConnectToServer tries each route in order. SetUpLocal or SetUpTcp builds the
 * socket address, SetUpAt opens a non-blocking socket and connects it, and SetUp sends the set-up
 * request with the user's authorisation and reads the whole reply. A route that cannot be reached
 * yields nullopt and the next route is tried. Any reply, even a silent or closed one, ends the
 * search. The Socket wrapper closes the descriptor on every path except success, where Release
 * hands it to the caller.
 */
#include "compat/xdisplay/ServerConnection.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "compat/xdisplay/ServerAuthority.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kProtocolMajor = 11;
// The fixed reply header is: byte 0 the status, byte 1 the reason's length on failure, bytes 2 to
// 5 the protocol version, and bytes 6 and 7 the length of the rest in 4-byte units.
constexpr size_t kReplyHeader = 8;
enum ReplyStatus : unsigned char { kFailed = 0, kSuccess = 1, kAuthenticate = 2 };
// The server's reason is printed in one line of the program's own.
constexpr size_t kLongestReason = 200;

// A full queue of a local server that takes no connections (a stopped one)
// refuses a connection that does not wait; it is tried again this often.
constexpr auto kQueueRetry = std::chrono::milliseconds(10);

// kRefused makes the route count as unreachable (nullopt), while kNoAnswer becomes a kSilent
// reply.
enum class Reach { kTaken, kRefused, kNoAnswer };

// Every outcome other than acceptance carries no descriptor.
ServerReply Ended(ServerAnswer answer, std::string reason = {}) { return {answer, std::move(reason), -1}; }

// Owns one descriptor and closes it when destroyed. Copying is deleted so a descriptor is never
// closed twice.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Waits for the events until the deadline: the events that came, or 0.
short WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    // Rounding up means 0.3 ms left waits 1 ms instead of polling with 0, which returns at once. A
    // deadline already past gives 0, so poll only reports events that are already pending.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd watched{fd, events, 0};
    const int ready = poll(&watched, 1, left > 0 ? static_cast<int>(left) : 0);
    if (ready > 0) return watched.revents;
    // After EINTR the loop recomputes the time left. A timeout or any other error reports no
    // events.
    if (ready == 0 || errno != EINTR) return 0;
  }
}

// Connects without blocking, waiting no later than the deadline.
Reach Connect(const Socket& socket, const sockaddr* address, socklen_t length, Clock::time_point deadline) {
  while (connect(socket.fd(), address, length) != 0) {
    // A non-blocking connect to a local socket whose queue is full fails with EAGAIN and does not
    // wait, so it is retried after a short sleep until the deadline.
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
    // Once the socket is writable, SO_ERROR tells whether the pending connect succeeded.
    getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &size);
    return error == 0 ? Reach::kTaken : Reach::kRefused;
  }
  return Reach::kTaken;
}

void PutCard16(std::string* out, size_t value) {
  // Low byte first, matching the 'l' byte order that the request announces.
  out->push_back(static_cast<char>(value & 0xFF));
  out->push_back(static_cast<char>(value >> 8 & 0xFF));
}

void PutPadded(std::string* out, const std::string& bytes) {
  out->append(bytes);
  // Pads to a multiple of four: the 18-byte cookie name gets (4 - 2) % 4 = 2 zeros, and a 16-byte
  // secret gets none because the outer % 4 turns 4 into 0.
  out->append((4 - bytes.size() % 4) % 4, '\0');
}

// The connection's set-up, little-endian: byte order, pad, protocol
// version, the lengths of the authorisation's name and data, pad, then
// both, each padded to four bytes.
std::string SetUpRequest(const ServerAuthority& authority) {
  std::string request = {'l', 0};
  PutCard16(&request, kProtocolMajor);
  PutCard16(&request, 0);
  // These are the unpadded lengths. With no authorisation the request is just the 12-byte head.
  PutCard16(&request, authority.name.size());
  PutCard16(&request, authority.data.size());
  PutCard16(&request, 0);
  PutPadded(&request, authority.name);
  PutPadded(&request, authority.data);
  return request;
}

// The server's words, in one printable line.
std::string Printable(const std::string& words) {
  std::string line;
  // At most kLongestReason bytes are kept. Each unprintable byte becomes a space, and trailing
  // spaces are trimmed, so a reason made only of spaces comes back empty.
  for (const char c : words.substr(0, kLongestReason)) {
    const auto byte = static_cast<unsigned char>(c);
    line += byte >= 0x20 && byte < 0x7F ? c : ' ';
  }
  const size_t end = line.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

// Reads exactly `size` bytes into `into` (or drops them when null),
// counting what arrived in `got`.
ServerAnswer ReadWhole(int fd, size_t size, std::string* into, size_t* got, Clock::time_point deadline) {
  char buffer[4096];
  // A size of 0 skips the loop and counts as a whole read.
  for (size_t left = size; left > 0;) {
    const ssize_t n = recv(fd, buffer, left < sizeof buffer ? left : sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      if (into != nullptr) into->append(buffer, static_cast<size_t>(n));
      left -= static_cast<size_t>(n);
      *got += static_cast<size_t>(n);
      continue;
    }
    // A zero-byte read means the peer closed the connection before the whole answer arrived.
    if (n == 0) return ServerAnswer::kClosed;
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return ServerAnswer::kClosed;
    // `got` is shared by both reads of one reply. So a header that arrived, followed by a body
    // that did not, counts as kStalled rather than kSilent.
    if (WaitFor(fd, POLLIN, deadline) == 0) return *got == 0 ? ServerAnswer::kSilent : ServerAnswer::kStalled;
  }
  return ServerAnswer::kAccepted;
}

// Sends the set-up and reads the server's whole answer.
ServerReply SetUp(Socket& socket, const sockaddr* peer, int displayNumber, Clock::time_point deadline) {
  // For a local socket the peer address is AF_UNIX, which AuthorityFor looks up under the host
  // name.
  const std::string request = SetUpRequest(AuthorityFor(peer, displayNumber));
  for (size_t sent = 0; sent < request.size();) {
    // MSG_NOSIGNAL makes a peer that has gone away fail this call with an error instead of raising
    // SIGPIPE.
    const ssize_t n = send(socket.fd(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n >= 0) {
      sent += static_cast<size_t>(n);
    } else if (errno == EAGAIN) {
      // The socket is non-blocking, so a full send buffer waits for writability within the
      // deadline.
      if (WaitFor(socket.fd(), POLLOUT, deadline) == 0) return Ended(ServerAnswer::kSilent);
    } else if (errno != EINTR) {
      return Ended(ServerAnswer::kClosed);
    }
  }
  std::string header;
  size_t got = 0;
  if (const ServerAnswer read = ReadWhole(socket.fd(), kReplyHeader, &header, &got, deadline);
      read != ServerAnswer::kAccepted)
    return Ended(read);
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(header[i]); };
  // The length is read little-endian because the request asked for that order. For example, bytes
  // 0x02 0x01 mean 258 units, which is 1032 bytes.
  const size_t rest = 4 * (byte(6) | size_t{byte(7)} << 8);
  std::string words;
  // On success the server's set-up data is read and dropped so the stream is left just past it. On
  // any other status it is kept as the reason.
  std::string* keep = byte(0) == kSuccess ? nullptr : &words;
  if (const ServerAnswer read = ReadWhole(socket.fd(), rest, keep, &got, deadline); read != ServerAnswer::kAccepted)
    return Ended(read);
  switch (byte(0)) {
    case kSuccess:
      return {ServerAnswer::kAccepted, {}, socket.Release()};
    case kFailed:
      // A failure reply gives the reason's length in byte 1, and the bytes after it are padding.
      // substr stops at the end of `words` if byte 1 claims more.
      return Ended(ServerAnswer::kRefused, Printable(words.substr(0, byte(1))));
    case kAuthenticate:
      // An authenticate reply's whole body is the reason text.
      return Ended(ServerAnswer::kRefused, Printable(words));
    default:
      return Ended(ServerAnswer::kRefused, "an answer that is not X's");
  }
}

std::optional<ServerReply> SetUpAt(const sockaddr* address, socklen_t length, int displayNumber,
                                   Clock::time_point deadline) {
  // The socket is non-blocking so every wait goes through the deadline. CLOEXEC keeps it out of
  // child programs.
  Socket socket(::socket(address->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (socket.fd() < 0) return std::nullopt;
  switch (Connect(socket, address, length, deadline)) {
    case Reach::kRefused:
      return std::nullopt;
    case Reach::kNoAnswer:
      return Ended(ServerAnswer::kSilent);
    case Reach::kTaken:
      break;
  }
  // The connected address also serves as the peer for the authority lookup.
  return SetUp(socket, address, displayNumber, deadline);
}

std::optional<ServerReply> SetUpLocal(const ServerRoute& route, int displayNumber, Clock::time_point deadline) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // An abstract name starts with a zero byte and is not terminated.
  const size_t start = route.kind == ServerRoute::Kind::kAbstractSocket ? 1 : 0;
  // The check uses >= so a file path always keeps a zero byte after it in the zeroed sun_path.
  if (start + route.where.size() >= sizeof address.sun_path) return std::nullopt;
  memcpy(address.sun_path + start, route.where.data(), route.where.size());
  // For "/tmp/.X11-unix/X0" (17 bytes) a file's length counts 17 plus its terminating zero, and an
  // abstract name's length counts the leading zero plus 17.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + route.where.size() +
                                             (start == 0 ? 1 : 0));
  return SetUpAt(reinterpret_cast<const sockaddr*>(&address), length, displayNumber, deadline);
}

std::optional<ServerReply> SetUpTcp(const ServerRoute& route, int displayNumber, Clock::time_point deadline) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  // The port is given as digits, so AI_NUMERICSERV skips any service lookup. A host that does not
  // resolve makes the route count as unreachable.
  if (getaddrinfo(route.where.c_str(), std::to_string(route.port).c_str(), &hints, &found) != 0) return std::nullopt;
  std::optional<ServerReply> reply;
  // Each resolved address is tried until one gives a reply. A silent one stops the loop too.
  for (const addrinfo* at = found; at != nullptr && !reply; at = at->ai_next)
    reply = SetUpAt(at->ai_addr, at->ai_addrlen, displayNumber, deadline);
  freeaddrinfo(found);
  return reply;
}

}  // namespace

ServerReply ConnectToServer(const DisplayRoutes& display, Clock::time_point deadline) {
  // All routes share the one deadline, so a slow early route leaves less time for the later ones.
  for (const ServerRoute& route : display.routes) {
    std::optional<ServerReply> reply = route.kind == ServerRoute::Kind::kTcp
                                           ? SetUpTcp(route, display.number, deadline)
                                           : SetUpLocal(route, display.number, deadline);
    // Any reply ends the search, including kSilent, kClosed and kRefused.
    if (reply) return std::move(*reply);
  }
  return Ended(ServerAnswer::kNobodyListens);
}
