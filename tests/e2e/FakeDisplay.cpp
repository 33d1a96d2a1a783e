#include "FakeDisplay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <utility>

namespace {

constexpr int kFirstTcpPort = 6000;
// Display numbers far above those of real servers and test servers, which
// count up from 0 or 99; each process starts at its own to keep clear of
// tests running beside it.
constexpr int kLowestNumber = 1000;
constexpr int kNumbers = 4000;

// Waits for `fd` or the stop pipe: true when `fd` is ready first.
bool ReadyBeforeStop(int fd, int stop) {
  pollfd watched[2] = {{stop, POLLIN, 0}, {fd, POLLIN, 0}};
  return poll(watched, 2, -1) > 0 && watched[0].revents == 0;
}

bool StopsWithin(int stop, std::chrono::milliseconds time) {
  pollfd watched{stop, POLLIN, 0};
  return poll(&watched, 1, static_cast<int>(time.count())) != 0;
}

int ConnectLocal(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Copies both ways until either side closes or the display stops.
void Relay(int a, int b, int stop) {
  char buffer[65536];
  for (;;) {
    pollfd watched[3] = {{stop, POLLIN, 0}, {a, POLLIN, 0}, {b, POLLIN, 0}};
    if (poll(watched, 3, -1) <= 0 || watched[0].revents != 0) return;
    for (int i = 1; i < 3; ++i) {
      if (watched[i].revents == 0) continue;
      const int from = watched[i].fd, to = from == a ? b : a;
      const ssize_t n = recv(from, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      for (ssize_t sent = 0; sent < n;) {
        const ssize_t m = send(to, buffer + sent, static_cast<size_t>(n - sent), MSG_NOSIGNAL);
        if (m <= 0) return;
        sent += m;
      }
    }
  }
}

}  // namespace

FakeDisplay::FakeDisplay(Behaviour behaviour, std::chrono::milliseconds delay, std::string server,
                         const std::string& host)
    : behaviour_(behaviour), delay_(delay), server_(std::move(server)) {
  const int start = getpid() % kNumbers;
  for (int i = 0; i < kNumbers && name_.empty(); ++i) {
    const int number = kLowestNumber + (start + i) % kNumbers;
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, host.c_str(), &address.sin_addr);
    address.sin_port = htons(static_cast<uint16_t>(kFirstTcpPort + number));
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd_, 16) == 0) {
      number_ = number;
      name_ = host + ":" + std::to_string(number);
    } else {
      close(fd_);
      fd_ = -1;
    }
  }
  if (pipe2(stop_, O_CLOEXEC) != 0) return;
  // A silent display leaves its connections waiting in the queue.
  if (fd_ >= 0 && behaviour_ != Behaviour::kSilent) acceptor_ = std::thread([this] { Accept(); });
}

FakeDisplay::~FakeDisplay() {
  if (stop_[1] >= 0) close(stop_[1]);
  if (acceptor_.joinable()) acceptor_.join();
  // With the acceptor gone nobody adds to them.
  for (std::thread& thread : served_) thread.join();
  if (stop_[0] >= 0) close(stop_[0]);
  if (fd_ >= 0) close(fd_);
}

void FakeDisplay::Accept() {
  while (ReadyBeforeStop(fd_, stop_[0])) {
    const int client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    const bool first = !std::exchange(firstServed_, true);
    if (behaviour_ == Behaviour::kClosesAtOnce || (behaviour_ == Behaviour::kServesOnlyTheFirst && !first)) {
      close(client);
      continue;
    }
    const bool dropLate = behaviour_ == Behaviour::kRelaysLate && first;
    served_.emplace_back([this, client, dropLate] { Serve(client, dropLate); });
  }
}

void FakeDisplay::Serve(int client, bool dropLate) {
  if (behaviour_ == Behaviour::kStallsInItsAnswer) {
    // The first two bytes of an answer that accepts the client, then
    // nothing until the client goes.
    const char start[2] = {1, 0};
    send(client, start, sizeof start, MSG_NOSIGNAL);
    char ignored[256];
    while (ReadyBeforeStop(client, stop_[0]) && recv(client, ignored, sizeof ignored, 0) > 0) {
    }
  } else if (!StopsWithin(stop_[0], delay_) && !dropLate) {
    if (const int server = ConnectLocal(server_); server >= 0) {
      Relay(client, server, stop_[0]);
      close(server);
    }
  }
  close(client);
}
