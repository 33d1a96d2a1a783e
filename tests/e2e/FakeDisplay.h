// X displays that misbehave, as a person's machine can meet them: a loopback
// TCP listener on port 6000 + n for a free display number n that takes
// connections and never answers (a stopped server, or another program
// listening where a stale DISPLAY points), answers in part and stops,
// closes each connection at once, serves only the first one and closes the
// rest (a server out of client slots), or serves each one only after a
// delay, by relaying it to a real server (one resetting on a starved
// machine). The late one drops the first connection when its delay is over,
// as a server does that was resetting then because its last client had just
// left. A plain relay serves every connection at once, at the loopback
// address it is given.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

class FakeDisplay {
 public:
  enum class Behaviour { kSilent, kStallsInItsAnswer, kClosesAtOnce, kServesOnlyTheFirst, kRelaysLate, kRelays };

  // `server`: the real display's socket file, for the behaviours that relay.
  // `host`: the loopback address listened at.
  explicit FakeDisplay(Behaviour behaviour, std::chrono::milliseconds delay = {}, std::string server = {},
                       const std::string& host = "127.0.0.1");
  ~FakeDisplay();
  FakeDisplay(const FakeDisplay&) = delete;
  FakeDisplay& operator=(const FakeDisplay&) = delete;

  // "HOST:n", for DISPLAY; empty when no port was free.
  const std::string& Name() const { return name_; }
  int Number() const { return number_; }

 private:
  void Accept();
  void Serve(int client, bool dropLate);

  Behaviour behaviour_;
  std::chrono::milliseconds delay_;
  std::string server_;
  int fd_ = -1;
  int number_ = -1;
  std::string name_;
  int stop_[2] = {-1, -1};  // readable once the display is to close
  bool firstServed_ = false;  // the acceptor's alone
  std::thread acceptor_;
  std::vector<std::thread> served_;  // the acceptor's alone until it ends
};
