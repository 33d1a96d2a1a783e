// Out-of-memory runs: the process limits its own address space so that
// memory runs out, and the end then logs and exits under that limit, as a
// program does when its machine has no more memory to give.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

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

// Lets the process grow by `headroom` bytes at most, to its end.
inline void LimitAddressSpace(size_t headroom) {
  rlimit limit;
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = AddressSpaceInUse() + headroom;
  setrlimit(RLIMIT_AS, &limit);
}

// Takes one block and keeps it for good; false when malloc had none. The
// volatile keeps the compiler from leaving out a block nobody reads.
inline bool TakeBlock(size_t size) {
  void* volatile block = malloc(size);
  return block != nullptr;
}

// Takes every block malloc can still give, of every small size class, so
// that no allocation succeeds afterwards.
inline void ExhaustMemory() {
  LimitAddressSpace(size_t{1} << 20);
  for (size_t size = size_t{1} << 20; size > 1024; size /= 2)
    while (TakeBlock(size)) {
    }
  for (size_t size = 1024; size >= 8; size -= 8)
    while (TakeBlock(size)) {
    }
}
