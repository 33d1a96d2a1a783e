// The mixer lock held for a scope.
#pragma once

#include "platform/handheld/sound/WaveMixer.h"

class WaveMixer::Lock {
 public:
  explicit Lock(WaveMixer& mixer) : section_(&mixer.lock_) { EnterCriticalSection(section_); }
  ~Lock() { LeaveCriticalSection(section_); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  CRITICAL_SECTION* section_;
};
