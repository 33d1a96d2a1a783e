// Ends the program when the display keeps its start waiting past a
// deadline. SDL's own connections to the X server (its check that the
// server is there, then the one it keeps) go through Xlib, which waits for
// a server's answer with no time limit; this watch bounds them from beside.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class DisplayDeadline {
 public:
  // Says `why` the way the program reports a screen it cannot show, then
  // ends the process at once: it runs beside a thread stuck in Xlib, so no
  // orderly end can run.
  using Ending = void (*)(const std::string& why);

  explicit DisplayDeadline(Ending ending) : ending_(ending) {}
  ~DisplayDeadline();
  DisplayDeadline(const DisplayDeadline&) = delete;
  DisplayDeadline& operator=(const DisplayDeadline&) = delete;

  // From now on, the program ends with `why` unless it is disarmed (or
  // armed again) by `deadline`.
  void Arm(std::chrono::steady_clock::time_point deadline, std::string why);
  void Disarm();

 private:
  void Watch();

  Ending ending_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool armed_ = false;
  bool stopping_ = false;
  std::chrono::steady_clock::time_point deadline_;
  std::string why_;
  std::thread watcher_;
};
