// An X display that takes connections and never answers, as a stopped
// server does, or another program listening where a stale DISPLAY points: a
// loopback TCP listener on port 6000 + n for a free display number n. The
// connections wait in its queue, never accepted, never answered.
#pragma once

#include <string>

class SilentDisplay {
 public:
  SilentDisplay();
  ~SilentDisplay();
  SilentDisplay(const SilentDisplay&) = delete;
  SilentDisplay& operator=(const SilentDisplay&) = delete;

  // "127.0.0.1:n", for DISPLAY; empty when no port was free.
  const std::string& Name() const { return name_; }

 private:
  int fd_ = -1;
  std::string name_;
};
