/*
 * Sleeps for a millisecond count, given as a timespec, and resumes with the remainder nanosleep
 * reports after a signal.
 */
#include "platform/desktop/system/SleepMs.h"

#include <cerrno>

struct timespec SleepDuration(uint32_t milliseconds) {
  struct timespec duration {};
  duration.tv_sec = static_cast<time_t>(milliseconds / 1000);
  // 2500 ms gives 2 s and 500000000 ns.
  duration.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  return duration;
}

void SleepMs(uint32_t milliseconds) {
  struct timespec left = SleepDuration(milliseconds);
  // A signal cuts the sleep short; sleep the rest.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}
