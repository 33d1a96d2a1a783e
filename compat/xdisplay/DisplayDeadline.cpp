/*
 * Runs one watcher thread, started by the first Arm, that sleeps on a condition variable until the
 * armed deadline passes and then calls the ending once with the reason; Arm and Disarm change the
 * shared state under the mutex and wake it, and the destructor stops and joins it.
 */
#include "compat/xdisplay/DisplayDeadline.h"

DisplayDeadline::~DisplayDeadline() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (watcher_.joinable()) watcher_.join();
}

void DisplayDeadline::Arm(std::chrono::steady_clock::time_point deadline, std::string why) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    armed_ = true;
    deadline_ = deadline;
    why_ = std::move(why);
    if (!watcher_.joinable()) watcher_ = std::thread([this] { Watch(); });
  }
  changed_.notify_all();
}

void DisplayDeadline::Disarm() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    armed_ = false;
  }
  changed_.notify_all();
}

void DisplayDeadline::Watch() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (!armed_) {
      changed_.wait(lock);
    } else if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ && !stopping_ &&
               std::chrono::steady_clock::now() >= deadline_) {
      // Rechecked after a timeout because Arm may have moved the deadline meanwhile; disarmed
      // first so the ending runs once, outside the lock.
      armed_ = false;
      const std::string why = why_;
      lock.unlock();
      ending_(why);
      lock.lock();
    }
  }
}
