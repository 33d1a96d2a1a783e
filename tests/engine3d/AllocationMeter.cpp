/*
 * Replaces the global operator new and delete so that every block they hand out is counted: each
 * block carries its requested size in a header, allocating adds it to the live total and releasing
 * subtracts it. The peak total is raised with compare-and-swap so that concurrent threads never
 * lower it. ResetPeak sets the peak to the live total, so a later Peak gives the most held since
 * that reset.
 */
#include "tests/engine3d/AllocationMeter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> gLive{0};
std::atomic<size_t> gPeak{0};

// Each block carries its size in front, keeping the alignment operator new
// promises.
constexpr size_t kHeader = alignof(std::max_align_t);

void* Allocate(size_t n) {
  void* block = std::malloc(n + kHeader);
  if (block == nullptr) return nullptr;
  *static_cast<size_t*>(block) = n;
  const size_t live = gLive.fetch_add(n) + n;
  size_t peak = gPeak.load();
  // On failure compare_exchange_weak reloads peak; the loop stops once any thread has stored at
  // least live (live 300, peak 200 stores 300).
  while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
  }
  return static_cast<char*>(block) + kHeader;
}

void* AllocateOrThrow(size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}

void Release(void* p) {
  if (p == nullptr) return;
  char* block = static_cast<char*>(p) - kHeader;
  // The header's size undoes exactly what Allocate added.
  gLive.fetch_sub(*reinterpret_cast<size_t*>(block));
  std::free(block);
}

}  // namespace

namespace allocation {

size_t Live() { return gLive.load(); }
size_t Peak() { return gPeak.load(); }
void ResetPeak() { gPeak.store(gLive.load()); }

}  // namespace allocation

void* operator new(size_t n) { return AllocateOrThrow(n); }
void* operator new[](size_t n) { return AllocateOrThrow(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
// The size passed in is ignored; the header's size is used instead.
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
