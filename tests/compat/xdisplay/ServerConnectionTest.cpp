#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "AuthorityEntry.h"
#include "compat/xdisplay/ServerConnection.h"

namespace {

using Clock = std::chrono::steady_clock;

// A loopback TCP listener on a port of the system's choosing. Until it
// accepts, the connections it takes wait in its queue unanswered, as they
// do at a stopped server.
class TcpListener {
 public:
  TcpListener() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      ADD_FAILURE() << "no loopback listener: " << strerror(errno);
    port_ = ntohs(address.sin_port);
  }
  ~TcpListener() { close(fd_); }
  int fd() const { return fd_; }
  ServerRoute Route() const { return {ServerRoute::Kind::kTcp, "127.0.0.1", port_}; }

 private:
  int fd_;
  uint16_t port_ = 0;
};

// A port nothing listens on: one the system gave out and that was closed.
ServerRoute RefusedRoute() { return TcpListener().Route(); }

// Takes one connection, reads the client's whole set-up, then sends
// `answer` and closes the connection, or holds it open unanswered after
// that until the test ends.
class ScriptedServer {
 public:
  ScriptedServer(std::string answer, bool thenClose)
      : thread_([this, answer, thenClose] {
          const int client = accept(listener_.fd(), nullptr, nullptr);
          if (client < 0) return;
          timeval patience{30, 0};
          setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
          received_ = ReadSetUp(client);
          send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
          if (!thenClose) {
            char ignored;
            while (recv(client, &ignored, 1, 0) > 0) {
            }
          }
          close(client);
        }) {}
  ~ScriptedServer() {
    if (thread_.joinable()) Join();
  }
  ServerRoute Route() const { return listener_.Route(); }
  // The set-up the client sent, once the client has gone.
  const std::string& Join() {
    shutdown(listener_.fd(), SHUT_RDWR);
    thread_.join();
    return received_;
  }

 private:
  static std::string ReadExactly(int fd, size_t size) {
    std::string got;
    char byte;
    while (got.size() < size && recv(fd, &byte, 1, 0) == 1) got += byte;
    return got;
  }
  static size_t Padded(size_t size) { return (size + 3) / 4 * 4; }
  static std::string ReadSetUp(int fd) {
    std::string setUp = ReadExactly(fd, 12);
    if (setUp.size() < 12) return setUp;
    const auto card16 = [&](size_t at) {
      return static_cast<unsigned char>(setUp[at]) | static_cast<unsigned char>(setUp[at + 1]) << 8;
    };
    return setUp + ReadExactly(fd, Padded(card16(6)) + Padded(card16(8)));
  }

  TcpListener listener_;
  std::string received_;
  std::thread thread_;
};

// A reply to the set-up: status, a byte, protocol 11.0, the length of what
// follows in four-byte units, then that.
std::string Reply(unsigned char status, unsigned char second, const std::string& rest) {
  std::string reply = {static_cast<char>(status), static_cast<char>(second), 11, 0, 0, 0};
  const size_t units = (rest.size() + 3) / 4;
  reply += {static_cast<char>(units & 0xFF), static_cast<char>(units >> 8)};
  return reply + rest + std::string(units * 4 - rest.size(), '\0');
}

// A local server under an abstract name of its own that never accepts; with
// `fillQueue` its queue is full of connections made beforehand, as a stopped
// server's is once clients have piled up.
class SilentLocalServer {
 public:
  explicit SilentLocalServer(bool fillQueue)
      : name_("/tmp/.X11-unix/corvane-probe-" + std::to_string(getpid()) + (fillQueue ? "-full" : "")),
        fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    const sockaddr_un address = Address();
    if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), Length()) != 0 || listen(fd_, 0) != 0)
      ADD_FAILURE() << "no local listener: " << strerror(errno);
    while (fillQueue) {
      const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
      if (connect(client, reinterpret_cast<const sockaddr*>(&address), Length()) != 0) {
        close(client);
        break;
      }
      queued_.push_back(client);
    }
  }
  ~SilentLocalServer() {
    for (const int client : queued_) close(client);
    close(fd_);
  }
  ServerRoute Route() const { return {ServerRoute::Kind::kAbstractSocket, name_}; }

 private:
  sockaddr_un Address() const {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    memcpy(address.sun_path + 1, name_.data(), name_.size());
    return address;
  }
  socklen_t Length() const { return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name_.size()); }

  std::string name_;
  int fd_;
  std::vector<int> queued_;
};

DisplayRoutes Display(std::vector<ServerRoute> routes) { return {7, std::move(routes)}; }

TEST(ServerConnection, TellsEachAnswerApart) {
  const std::string authorisationRefused = "Authorization required, but no authorization protocol specified\n";
  TcpListener silentTcp;
  SilentLocalServer silentLocal(false);
  SilentLocalServer stoppedLocal(true);
  ScriptedServer accepting(Reply(1, 0, std::string(40, 'x')), false);
  ScriptedServer refusing(Reply(0, static_cast<unsigned char>(authorisationRefused.size()), authorisationRefused),
                          true);
  ScriptedServer askingMore(Reply(2, 0, "Kerberos\x1b[31m only"), true);
  ScriptedServer stalling(Reply(1, 0, std::string(40, 'x')).substr(0, 2), false);
  ScriptedServer stallingInItsWords(Reply(1, 0, std::string(40, 'x')).substr(0, 20), false);
  ScriptedServer closing("", true);
  ScriptedServer closingMidway(Reply(0, 10, "Go away!!!").substr(0, 9), true);
  const struct {
    const char* what;
    std::vector<ServerRoute> routes;
    ServerAnswer expected;
    const char* reason;
  } cases[] = {
      {"nothing listens", {RefusedRoute(), {ServerRoute::Kind::kSocketFile, "/nonexistent/X0"}},
       ServerAnswer::kNobodyListens, ""},
      {"no routes", {}, ServerAnswer::kNobodyListens, ""},
      {"TCP listener that never answers", {silentTcp.Route()}, ServerAnswer::kSilent, ""},
      {"local listener that never answers", {silentLocal.Route()}, ServerAnswer::kSilent, ""},
      {"local listener whose queue is full", {stoppedLocal.Route()}, ServerAnswer::kSilent, ""},
      // Past a refused route to the one that answers, as Xlib goes on.
      {"server that accepts", {RefusedRoute(), accepting.Route()}, ServerAnswer::kAccepted, ""},
      {"server that refuses the authorisation", {refusing.Route()}, ServerAnswer::kRefused,
       "Authorization required, but no authorization protocol specified"},
      {"server that asks for more", {askingMore.Route()}, ServerAnswer::kRefused, "Kerberos [31m only"},
      {"two bytes, then nothing", {stalling.Route()}, ServerAnswer::kStalled, ""},
      {"header, then part of the rest", {stallingInItsWords.Route()}, ServerAnswer::kStalled, ""},
      {"closed at once", {closing.Route()}, ServerAnswer::kClosed, ""},
      {"closed in the middle of its words", {closingMidway.Route()}, ServerAnswer::kClosed, ""},
  };
  for (const auto& c : cases) {
    // The stalls wait out a short deadline, the probe's to keep, not the
    // test's; every other answer comes long before a deadline no busy
    // machine reaches.
    const bool waits = c.expected == ServerAnswer::kSilent || c.expected == ServerAnswer::kStalled;
    const ServerReply reply =
        ConnectToServer(Display(c.routes), Clock::now() + (waits ? std::chrono::milliseconds(300)
                                                                 : std::chrono::milliseconds(60000)));
    EXPECT_EQ(reply.answer, c.expected) << c.what;
    EXPECT_EQ(reply.reason, c.reason) << c.what;
    EXPECT_EQ(reply.fd >= 0, c.expected == ServerAnswer::kAccepted) << c.what;
    if (reply.fd >= 0) close(reply.fd);
  }
}

// The set-up is protocol 11.0 with the cookie the user's authority file
// holds for this display, as Xlib's: a server that needs it lets the
// program in, and one that refuses says why.
TEST(ServerConnection, ShowsTheUsersCookieForTheDisplay) {
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  const std::string cookie = "0123456789abcdef";
  const std::string file = testing::TempDir() + "/xauthority-" + std::to_string(getpid());
  {
    std::ofstream out(file, std::ios::binary);
    // Another display's entry first: only the display's own is shown.
    out << AuthorityEntry(256, host, "8", "MIT-MAGIC-COOKIE-1", "not this one!!!!")
        << AuthorityEntry(256, host, "7", "MIT-MAGIC-COOKIE-1", cookie);
  }
  setenv("XAUTHORITY", file.c_str(), 1);
  ScriptedServer accepting(Reply(1, 0, ""), true);
  const ServerReply reply = ConnectToServer(Display({accepting.Route()}), Clock::now() + std::chrono::seconds(60));
  unsetenv("XAUTHORITY");
  std::remove(file.c_str());
  ASSERT_EQ(reply.answer, ServerAnswer::kAccepted);
  close(reply.fd);

  const char header[] = {'l', 0, 11, 0, 0, 0, 18, 0, 16, 0, 0, 0};
  std::string expected(header, sizeof header);
  expected += "MIT-MAGIC-COOKIE-1";
  expected += std::string(2, '\0') + cookie;
  EXPECT_EQ(accepting.Join(), expected);
}

}  // namespace
