#include "SilentDisplay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kFirstTcpPort = 6000;
// Display numbers far above those of real servers and test servers, which
// count up from 0 or 99; each process starts at its own to keep clear of
// tests running beside it.
constexpr int kLowestNumber = 1000;
constexpr int kNumbers = 4000;

}  // namespace

SilentDisplay::SilentDisplay() {
  const int start = getpid() % kNumbers;
  for (int i = 0; i < kNumbers && name_.empty(); ++i) {
    const int number = kLowestNumber + (start + i) % kNumbers;
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(kFirstTcpPort + number));
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd_, 16) == 0) {
      name_ = "127.0.0.1:" + std::to_string(number);
    } else {
      close(fd_);
      fd_ = -1;
    }
  }
}

SilentDisplay::~SilentDisplay() {
  if (fd_ >= 0) close(fd_);
}
