// Out-of-memory death tests: the dying child limits its own address space
// so that memory runs out, and the end path lifts the limit again before it
// logs the error code, which needs memory too.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

#include "runtime/core/EndProgram.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/core/RuntimeErrorState.h"
#include "tests/SanitizerBuild.h"

inline rlimit gOpenLimit;

// Bytes of address space the process holds now.
inline size_t AddressSpaceInUse() {
  unsigned long pages = 0;
  FILE* statm = fopen("/proc/self/statm", "r");
  if (statm != nullptr) {
    if (fscanf(statm, "%lu", &pages) != 1) pages = 0;
    fclose(statm);
  }
  return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Lets the process grow by `headroom` bytes at most.
inline void LimitAddressSpace(size_t headroom) {
  getrlimit(RLIMIT_AS, &gOpenLimit);
  rlimit tight = gOpenLimit;
  tight.rlim_cur = AddressSpaceInUse() + headroom;
  setrlimit(RLIMIT_AS, &tight);
  SetPlatformTeardown([] {
    setrlimit(RLIMIT_AS, &gOpenLimit);
    WriteErrorLogNumber(gRuntimeErrorState.errorCode);
  });
}
