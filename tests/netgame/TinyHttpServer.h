// Stream servers on 127.0.0.1 for the HTTP download's and the network
// library's tests: a one-connection server that records the request, sends
// its pieces and ends the connection as told, and one that never lets a
// connection be made.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "compat/netlib/NetLib.h"

// How the server ends the connection after its last piece.
enum class Ending {
  kClose,  // an orderly close: the end of the stream
  kHold,   // keeps the connection open until the test finishes it
  kReset,  // aborts it: the client sees a reset, not an end
  kEndless,  // sends filler for ever, until the client goes or the test finishes
};

// Serves one connection on 127.0.0.1: records the request, sends the
// pieces with a pause between them, then ends it as told. It waits for the
// connection until it is finished; a connection made before that is served.
class TinyServer {
 public:
  TinyServer(NLushort port, std::vector<std::string> pieces, Ending ending = Ending::kClose)
      : pieces_(std::move(pieces)), ending_(ending) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    listening_ = bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && listen(listener_, 4) == 0;
    if (listening_) thread_ = std::thread([this] { Serve(); });
  }
  ~TinyServer() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
    close(listener_);
  }
  bool Listening() const { return listening_; }
  void Finish() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
  }
  const std::string& Request() const { return request_; }
  bool Connected() const { return connected_; }
  // Waits until every piece has been sent and taken in by the client's end
  // of the connection; false when that does not happen within a minute.
  bool WaitUntilDelivered() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!delivered_ && std::chrono::steady_clock::now() < deadline) usleep(1000);
    return delivered_;
  }

 private:
  void SendFillerUntilGone(int client) {
    const std::string filler(16384, 'z');
    while (!done_) {
      pollfd writable{client, POLLOUT, 0};
      if (poll(&writable, 1, 50) <= 0) continue;
      if (send(client, filler.data(), filler.size(), MSG_NOSIGNAL) < 0) return;
    }
  }

  void Serve() {
    for (;;) {
      pollfd waiting{listener_, POLLIN, 0};
      if (poll(&waiting, 1, 50) > 0) break;
      if (done_) return;
    }
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    connected_ = true;
    const int on = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    char buffer[8192];
    while (request_.find("\r\n\r\n") == std::string::npos && request_.size() < sizeof(buffer)) {
      pollfd readable{client, POLLIN, 0};
      if (poll(&readable, 1, 60000) <= 0) break;
      const ssize_t got = recv(client, buffer, sizeof(buffer), 0);
      if (got <= 0) break;
      request_.append(buffer, static_cast<size_t>(got));
    }
    for (const std::string& piece : pieces_) {
      send(client, piece.data(), piece.size(), MSG_NOSIGNAL);
      usleep(30000);
    }
    if (ending_ == Ending::kEndless) SendFillerUntilGone(client);
    // Nothing left unacknowledged in the send queue: the client's end has it all.
    int unsent = 0;
    while (ioctl(client, SIOCOUTQ, &unsent) == 0 && unsent > 0 && !done_) usleep(1000);
    delivered_ = true;
    while (ending_ == Ending::kHold && !done_) usleep(1000);
    if (ending_ == Ending::kReset) {
      const linger abort{1, 0};  // closing now sends RST instead of FIN
      setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
    }
    close(client);
  }

  int listener_ = -1;
  bool listening_ = false;
  std::vector<std::string> pieces_;
  Ending ending_;
  std::atomic<bool> done_{false};
  std::atomic<bool> connected_{false};
  std::atomic<bool> delivered_{false};
  std::string request_;
  std::thread thread_;
};

// A listener whose queue of unaccepted connections is full: the server
// drops every further attempt, so a connection to it is never made.
class FullListener {
 public:
  explicit FullListener(NLushort port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    // A queue of one, taken by the first connection.
    ready_ = bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && listen(listener_, 0) == 0 &&
             connect(first_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  }
  ~FullListener() {
    close(first_);
    close(listener_);
  }
  bool Ready() const { return ready_; }

 private:
  int listener_ = socket(AF_INET, SOCK_STREAM, 0);
  int first_ = socket(AF_INET, SOCK_STREAM, 0);
  bool ready_ = false;
};
