// A one-connection server on 127.0.0.1 for the HTTP download's tests: it
// records the request, sends its pieces and ends the connection as told.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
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
};

// Serves one connection on 127.0.0.1: records the request, sends the
// pieces with a pause between them, then ends it as told.
class TinyServer {
 public:
  TinyServer(NLushort port, std::vector<std::string> pieces, Ending ending = Ending::kClose, int acceptWaitMs = 3000)
      : pieces_(std::move(pieces)), ending_(ending), acceptWaitMs_(acceptWaitMs) {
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

 private:
  void Serve() {
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, acceptWaitMs_) <= 0) return;
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    connected_ = true;
    const int on = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    char buffer[8192];
    while (request_.find("\r\n\r\n") == std::string::npos && request_.size() < sizeof(buffer)) {
      pollfd readable{client, POLLIN, 0};
      if (poll(&readable, 1, 3000) <= 0) break;
      const ssize_t got = recv(client, buffer, sizeof(buffer), 0);
      if (got <= 0) break;
      request_.append(buffer, static_cast<size_t>(got));
    }
    for (const std::string& piece : pieces_) {
      send(client, piece.data(), piece.size(), MSG_NOSIGNAL);
      usleep(30000);
    }
    for (int i = 0; ending_ == Ending::kHold && !done_ && i < 400; ++i) usleep(5000);  // at most 2 s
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
  int acceptWaitMs_;
  std::atomic<bool> done_{false};
  std::atomic<bool> connected_{false};
  std::string request_;
  std::thread thread_;
};
