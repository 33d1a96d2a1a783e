// Two sessions of one process play a game on loopback: the host with player
// 101 and a joined guest with player 103. Texts go from the guest's player
// to the host's and back through the host's relay, exactly as between two
// machines. Beside them a bare pair of connected UDP sockets on 127.0.0.1
// moves datagrams of the same wire size. Each iteration measures both, and
// the counters give the session's figures, the bare socket's and the ratio.
// All traffic stays on 127.0.0.1, every wait is bounded, and the iteration
// counts are fixed so a run takes a few seconds.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "netgame/NetSession.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWaitMs = 2000;
constexpr int32_t kHostPlayer = 101;
// The guest's join check used 102 and withdrew it.
constexpr int32_t kGuestPlayer = 103;
// Texts sent before waiting for them: well under the library's per-peer
// queue and the kernel's receive buffer, so nothing is dropped.
constexpr int kBatch = 32;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A loopback port nobody uses right now.
NLushort FreeLoopbackPort() {
  const int probe = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof(address);
  NLushort port = 0;
  if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  close(probe);
  return port;
}

// The host and guest sessions, set up and torn down by each benchmark run.
class LocalGame {
 public:
  LocalGame() {
    host_.Setup();
    guest_.Setup();
    const NLushort port = FreeLoopbackPort();
    ready_ = port != 0 && host_.Host(port) && host_.RegisterPlayer("Hana") == kHostPlayer &&
             guest_.Join(port, "127.0.0.1") && guest_.RegisterPlayer("Cleo") == kGuestPlayer;
  }
  ~LocalGame() {
    for (NetSession* session : {&guest_, &host_}) {
      session->StopThread();
      session->CloseSockets();
    }
  }
  LocalGame(const LocalGame&) = delete;
  LocalGame& operator=(const LocalGame&) = delete;

  bool Ready() const { return ready_; }
  NetSession& Host() { return host_; }
  NetSession& Guest() { return guest_; }

 private:
  NetSession host_, guest_;
  bool ready_ = false;
};

NetMessage Text(int32_t from, int32_t to, const std::string& text) {
  NetMessage message;
  message.type = kNetText;
  message.from = from;
  message.to = to;
  SetPayloadText(message, text.c_str());
  return message;
}

// Waits for the next text of a local player, polling as often as makes
// sense without starving the network thread of the session mutex.
bool Fetch(NetSession& session, int32_t player, size_t length) {
  const auto end = Clock::now() + std::chrono::milliseconds(kWaitMs);
  NetMessage got;
  while (!session.FetchMessage(player, got)) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
  return static_cast<size_t>(got.length) == length;
}

// Two UDP sockets on 127.0.0.1 connected to each other, reads bounded.
class UdpPair {
 public:
  UdpPair() {
    sockaddr_in address[2] = {};
    for (int i = 0; i < 2; ++i) {
      fd_[i] = socket(AF_INET, SOCK_DGRAM, 0);
      address[i].sin_family = AF_INET;
      address[i].sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      socklen_t size = sizeof(address[i]);
      ok_ = ok_ && fd_[i] >= 0 && bind(fd_[i], reinterpret_cast<sockaddr*>(&address[i]), size) == 0 &&
            getsockname(fd_[i], reinterpret_cast<sockaddr*>(&address[i]), &size) == 0;
    }
    for (int i = 0; i < 2; ++i)
      ok_ = ok_ && connect(fd_[i], reinterpret_cast<sockaddr*>(&address[1 - i]), sizeof(address[1 - i])) == 0;
  }
  ~UdpPair() {
    for (int fd : fd_)
      if (fd >= 0) close(fd);
  }
  UdpPair(const UdpPair&) = delete;
  UdpPair& operator=(const UdpPair&) = delete;

  bool Ready() const { return ok_; }
  bool Send(int side, const std::vector<uint8_t>& bytes) {
    return send(fd_[side], bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
  }
  bool Receive(int side, std::vector<uint8_t>& bytes) {
    pollfd readable{fd_[side], POLLIN, 0};
    return poll(&readable, 1, kWaitMs) == 1 &&
           recv(fd_[side], bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
  }

 private:
  int fd_[2] = {-1, -1};
  bool ok_ = true;
};

// A text of that length and the datagram the same message is on the wire.
std::string TextOf(size_t length) { return std::string(length, 't'); }
std::vector<uint8_t> WireOf(size_t length) { return std::vector<uint8_t>(kNetHeaderSize + length, 'w'); }

// Guest to host player and back, against one datagram each way.
void RoundTrip(benchmark::State& state) {
  const size_t length = static_cast<size_t>(state.range(0));
  LocalGame game;
  UdpPair udp;
  if (!game.Ready() || !udp.Ready()) {
    state.SkipWithError("set-up failed");
    return;
  }
  const std::string text = TextOf(length);
  std::vector<uint8_t> datagram = WireOf(length);
  constexpr int kUdpTrips = 200;
  double sessionSeconds = 0, udpSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    NetMessage ping = Text(kGuestPlayer, kHostPlayer, text), pong = Text(kHostPlayer, kGuestPlayer, text);
    const bool sessionOk = game.Guest().SendToHost(ping) && Fetch(game.Host(), kHostPlayer, length) &&
                           game.Host().SendToHost(pong) && Fetch(game.Guest(), kGuestPlayer, length);
    const auto t1 = Clock::now();
    bool udpOk = true;
    for (int i = 0; i < kUdpTrips && udpOk; ++i)
      udpOk = udp.Send(0, datagram) && udp.Receive(1, datagram) && udp.Send(1, datagram) && udp.Receive(0, datagram);
    const auto t2 = Clock::now();
    if (!sessionOk || !udpOk) {
      state.SkipWithError(sessionOk ? "a datagram was lost" : "a text was lost");
      break;
    }
    sessionSeconds += Seconds(t1 - t0);
    udpSeconds += Seconds(t2 - t1) / kUdpTrips;
    state.SetIterationTime(Seconds(t1 - t0));
  }
  const double trips = static_cast<double>(state.iterations());
  state.counters["session_rtt_us"] = sessionSeconds / trips * 1e6;
  state.counters["udp_rtt_us"] = udpSeconds / trips * 1e6;
  state.counters["session/udp"] = sessionSeconds / udpSeconds;
}

// A batch of texts from the guest's player to the host's, against the same
// number of datagrams from one socket to the other.
void MessageRate(benchmark::State& state) {
  const size_t length = static_cast<size_t>(state.range(0));
  LocalGame game;
  UdpPair udp;
  if (!game.Ready() || !udp.Ready()) {
    state.SkipWithError("set-up failed");
    return;
  }
  const std::string text = TextOf(length);
  std::vector<uint8_t> datagram = WireOf(length);
  constexpr int kUdpBatches = 50;
  double sessionSeconds = 0, udpSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    bool sessionOk = true;
    for (int i = 0; i < kBatch && sessionOk; ++i) {
      NetMessage message = Text(kGuestPlayer, kHostPlayer, text);
      sessionOk = game.Guest().SendToHost(message);
    }
    for (int i = 0; i < kBatch && sessionOk; ++i) sessionOk = Fetch(game.Host(), kHostPlayer, length);
    const auto t1 = Clock::now();
    bool udpOk = true;
    for (int b = 0; b < kUdpBatches && udpOk; ++b) {
      for (int i = 0; i < kBatch && udpOk; ++i) udpOk = udp.Send(0, datagram);
      for (int i = 0; i < kBatch && udpOk; ++i) udpOk = udp.Receive(1, datagram);
    }
    const auto t2 = Clock::now();
    if (!sessionOk || !udpOk) {
      state.SkipWithError(sessionOk ? "a datagram was lost" : "a text was lost");
      break;
    }
    sessionSeconds += Seconds(t1 - t0);
    udpSeconds += Seconds(t2 - t1) / kUdpBatches;
    state.SetIterationTime(Seconds(t1 - t0));
  }
  const double messages = static_cast<double>(state.iterations()) * kBatch;
  state.counters["session_msgs_per_s"] = messages / sessionSeconds;
  state.counters["udp_msgs_per_s"] = messages / udpSeconds;
  state.counters["udp/session"] = sessionSeconds / udpSeconds;
}

// Text lengths: a short line, a paragraph, the longest text a message holds.
BENCHMARK(RoundTrip)->ArgName("text")->Arg(8)->Arg(256)->Arg(kNetLongestPayload)->Iterations(20)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MessageRate)->ArgName("text")->Arg(8)->Arg(256)->Arg(kNetLongestPayload)->Iterations(3)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
