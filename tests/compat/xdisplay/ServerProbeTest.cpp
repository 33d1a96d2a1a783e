#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "compat/xdisplay/ServerProbe.h"

namespace {

using Clock = std::chrono::steady_clock;

// A probe that gets its answer, or finds nobody, returns at once: those cases
// get a deadline no busy machine reaches. The silent ones wait out a short
// one, which is the probe's to keep, not the test's.
Clock::time_point Deadline(ServerAnswer expected) {
  return Clock::now() + (expected == ServerAnswer::kSilent ? std::chrono::milliseconds(300) : std::chrono::seconds(60));
}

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

// Takes one connection, reads what the client sent first and answers with
// one byte, as a server refusing the set-up does.
class AnsweringServer {
 public:
  AnsweringServer()
      : thread_([this] {
          const int client = accept(listener_.fd(), nullptr, nullptr);
          if (client < 0) return;
          timeval patience{30, 0};
          setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
          unsigned char got[12];
          size_t have = 0;
          for (ssize_t n = 1; have < sizeof got && n > 0; have += n > 0 ? n : 0)
            n = recv(client, got + have, sizeof got - have, 0);
          received_.assign(got, got + have);
          const unsigned char failed = 0;
          send(client, &failed, 1, MSG_NOSIGNAL);
          close(client);
        }) {}
  ~AnsweringServer() {
    if (thread_.joinable()) Join();
  }
  ServerRoute Route() const { return listener_.Route(); }
  const std::vector<unsigned char>& Join() {
    shutdown(listener_.fd(), SHUT_RDWR);
    thread_.join();
    return received_;
  }

 private:
  TcpListener listener_;
  std::vector<unsigned char> received_;
  std::thread thread_;
};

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

TEST(ServerProbe, TellsAnsweredSilentAndNobodyApart) {
  TcpListener silentTcp;
  SilentLocalServer silentLocal(false);
  SilentLocalServer stoppedLocal(true);
  AnsweringServer answering;
  const struct {
    const char* what;
    std::vector<ServerRoute> routes;
    ServerAnswer expected;
  } cases[] = {
      {"nothing listens", {RefusedRoute(), {ServerRoute::Kind::kSocketFile, "/nonexistent/X0"}},
       ServerAnswer::kNobodyListens},
      {"no routes", {}, ServerAnswer::kNobodyListens},
      {"TCP listener that never answers", {silentTcp.Route()}, ServerAnswer::kSilent},
      {"local listener that never answers", {silentLocal.Route()}, ServerAnswer::kSilent},
      {"local listener whose queue is full", {stoppedLocal.Route()}, ServerAnswer::kSilent},
      // Past a refused route to the one that answers, as Xlib goes on.
      {"server that answers", {RefusedRoute(), answering.Route()}, ServerAnswer::kAnswered},
  };
  for (const auto& c : cases) EXPECT_EQ(AskServer(c.routes, Deadline(c.expected)), c.expected) << c.what;

  // The set-up asks for a protocol version no server speaks, so the probe
  // is refused before it can become a client whose end resets the server.
  const std::vector<unsigned char>& sent = answering.Join();
  ASSERT_EQ(sent.size(), 12u);
  EXPECT_TRUE(sent[0] == 'l' || sent[0] == 'B');
  const unsigned major = sent[0] == 'l' ? sent[2] | sent[3] << 8 : sent[2] << 8 | sent[3];
  EXPECT_NE(major, 11u);
}

}  // namespace
