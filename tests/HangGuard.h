// A watchdog for calls that once hung: each Step names the call about to
// run, and a call still running a generous while later ends the test
// program with its name, instead of leaving the run to wait forever. The
// limit is far beyond any busy machine's delay, so it only ever catches a
// hang, never a slow step.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class HangGuard {
 public:
  explicit HangGuard(std::chrono::seconds limit = std::chrono::seconds(120))
      : limit_(limit), watcher_([this] { Watch(); }) {}
  ~HangGuard() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
    }
    changed_.notify_one();
    watcher_.join();
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

  // The call about to run; the time limit starts again for it.
  void Step(std::string name) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      name_ = std::move(name);
      ++step_;
    }
    changed_.notify_one();
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopped_) {
      const unsigned long long step = step_;
      if (!changed_.wait_for(lock, limit_, [&] { return stopped_ || step_ != step; })) {
        std::fprintf(stderr, "hang: %s did not finish within %lld s\n", name_.c_str(),
                     static_cast<long long>(limit_.count()));
        std::fflush(stderr);
        std::abort();
      }
    }
  }

  const std::chrono::seconds limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string name_ = "the first step";
  unsigned long long step_ = 0;
  bool stopped_ = false;
  std::thread watcher_;
};
