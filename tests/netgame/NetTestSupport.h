// Helpers for the network tests: loopback ports, bounded waits, and a raw
// "machine" that talks to a host through the network library directly.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "compat/netlib/NetLib.h"
#include "compat/netlib/NetLibTestHooks.h"
#include "netgame/NetMessage.h"
#include "netgame/NetSession.h"
#include "runtime/BuildSettings.h"
#include "runtime/core/ErrorLog.h"

// Every test listens on its own port of the build folder's block (below the
// ephemeral range), the two builds' test programs apart so they can run
// side by side.
inline NLushort TestPort(int n) { return static_cast<NLushort>(NETGAME_TEST_PORT_BASE + (kHandheld ? 250 : 0) + n); }

inline NLaddress Loopback(NLushort port) { return NLaddress{0x7F000001, port, NL_TRUE}; }

// How long a wait for what must come may last: far beyond any busy
// machine's delay, so that only what never comes fails.
inline constexpr int kGenerousWaitMs = 60000;

// Polls pred every millisecond for at most timeoutMs.
inline bool WaitUntil(const std::function<bool()>& pred, int timeoutMs = kGenerousWaitMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    nlThreadSleep(1);
  }
  return true;
}

// Makes a request that must not wait for an answer 8 times; false when they
// took 30 s together, as they would if each waited the 5 s answer time.
inline bool AnsweredAtOnce(const std::function<void()>& ask) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 8; ++i) ask();
  return std::chrono::steady_clock::now() - start < std::chrono::seconds(30);
}

inline std::string ErrorLogText() {
  std::ifstream in(ErrorLogPath(), std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// Name lookups that get no answer while it lives (as with resolvers that
// do not answer), then fail.
class DeafResolver {
 public:
  DeafResolver() {
    NetlibSetResolver([state = state_](const char*, uint32_t*) {
      std::unique_lock<std::mutex> hold(state->lock);
      state->released.wait_for(hold, std::chrono::seconds(kGenerousWaitMs / 1000), [&] { return state->done; });
      state->answered = true;
      return false;
    });
  }
  // Whether a lookup has had its answer.
  bool Answered() const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->answered;
  }
  ~DeafResolver() {
    NetlibSetResolver({});
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->done = true;
    state_->released.notify_all();
  }
  DeafResolver(const DeafResolver&) = delete;
  DeafResolver& operator=(const DeafResolver&) = delete;

 private:
  struct State {
    std::mutex lock;
    std::condition_variable released;
    bool done = false;
    bool answered = false;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Name lookups that find no name while it lives.
class UnknownNames {
 public:
  UnknownNames() {
    NetlibSetResolver([](const char*, uint32_t*) { return false; });
  }
  ~UnknownNames() { NetlibSetResolver({}); }
  UnknownNames(const UnknownNames&) = delete;
  UnknownNames& operator=(const UnknownNames&) = delete;
};

inline NetMessage MakeMessage(uint8_t type, int32_t to, int32_t from, const std::vector<uint8_t>& payload = {}) {
  NetMessage message;
  memcpy(message.tag, kNetTag, 4);
  message.type = type;
  message.to = to;
  message.from = from;
  message.length = static_cast<int32_t>(payload.size());
  if (!payload.empty()) memcpy(message.payload, payload.data(), payload.size());
  return message;
}

inline std::vector<uint8_t> IntBytes(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
          static_cast<uint8_t>(bits >> 24)};
}

inline std::vector<uint8_t> Encoded(const NetMessage& message, NetHeaderForm form = kNetHeaderForm) {
  std::vector<uint8_t> bytes(kNetMessageSize + 3);
  bytes.resize(EncodeNetMessage(message, bytes.data(), bytes.size(), form));
  return bytes;
}

// A machine connected to a host's listen port, sending whatever it likes.
class RawMachine {
 public:
  explicit RawMachine(NLushort hostPort) {
    socket_ = nlOpen(0, NL_UNRELIABLE);
    const NLaddress host = Loopback(hostPort);
    connected_ = socket_ != NL_INVALID && nlConnect(socket_, &host);
  }
  ~RawMachine() {
    if (socket_ != NL_INVALID) nlClose(socket_);
  }
  RawMachine(const RawMachine&) = delete;
  RawMachine& operator=(const RawMachine&) = delete;

  bool Connected() const { return connected_; }
  NLsocket Socket() const { return socket_; }
  bool SendBytes(const std::vector<uint8_t>& bytes) {
    return nlWrite(socket_, bytes.data(), static_cast<NLint>(bytes.size())) == static_cast<NLint>(bytes.size());
  }
  bool Send(const NetMessage& message) { return SendBytes(Encoded(message)); }
  // The next well-formed message within the time, skipping nothing.
  bool Receive(NetMessage& message, int timeoutMs = kGenerousWaitMs) {
    uint8_t bytes[kNetMessageSize];
    NLint got = 0;
    const bool arrived = WaitUntil(
        [&] {
          got = nlRead(socket_, bytes, sizeof(bytes));
          return got != 0;
        },
        timeoutMs);
    return arrived && got > 0 && DecodeNetMessage(bytes, static_cast<size_t>(got), message);
  }
  // Joins as a named player and returns the id the host answers, or -1.
  int32_t JoinAs(const char* name) {
    PlayerRecord record;
    record.SetName(name);
    std::vector<uint8_t> payload(kPlayerRecordWireSize);
    EncodePlayerRecord(record, payload.data());
    NetMessage answer;
    if (!Send(MakeMessage(kNetJoin, 0, 0, payload)) || !Receive(answer) || answer.type != kNetJoinAnswer) return -1;
    return answer.to;
  }
  // Sends a request and waits for an answer; false when none comes.
  bool Ask(uint8_t type, int32_t from, const std::vector<uint8_t>& payload, NetMessage& answer,
           int timeoutMs = kGenerousWaitMs) {
    return Send(MakeMessage(type, 0, from, payload)) && Receive(answer, timeoutMs) && answer.type == type;
  }

 private:
  NLsocket socket_ = NL_INVALID;
  bool connected_ = false;
};

// A session of this test that is stopped and closed at the end.
struct TestSession {
  NetSession session;
  TestSession() { session.Setup(); }
  ~TestSession() {
    session.StopThread();
    session.CloseSockets();
  }
};
