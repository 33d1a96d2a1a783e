#include "runtime/core/EndProgram.h"

#include <sys/mman.h>

#include <cstdlib>

#include "runtime/core/RuntimeErrorState.h"

namespace {

PlatformTeardown gTeardown = nullptr;

// Address space set aside while the program runs and given back when it
// ends: an end that memory running out brought about still has room for
// what the platform's teardown and the exit handlers take (heap blocks, the
// device's own calls, a library loaded at a thread's exit, the write-back of
// line and INI files). It is mapped directly, not taken from the heap, so
// that giving it back frees address space for any use; it is never touched,
// so it holds no memory.
constexpr size_t kEndReserveBytes = size_t{1} << 20;
void* gEndReserve = MAP_FAILED;

void HoldEndReserve() {
  if (gEndReserve == MAP_FAILED)
    gEndReserve = mmap(nullptr, kEndReserveBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
}

void ReleaseEndReserve() {
  if (gEndReserve != MAP_FAILED) munmap(gEndReserve, kEndReserveBytes);
  gEndReserve = MAP_FAILED;
}

}  // namespace

void SetPlatformTeardown(PlatformTeardown teardown) {
  gTeardown = teardown;
  HoldEndReserve();
}

void EndProgram() { EndProgramWithStatus(0); }

void EndProgramWithStatus(int status) {
  ReleaseEndReserve();
  // A second end from inside the teardown (a device failing while it is
  // released) must not run the teardown again.
  const PlatformTeardown teardown = gTeardown;
  gTeardown = nullptr;
  if (teardown != nullptr) teardown();
  exit(status);
}

void EndProgramWithError(Number code) {
  SetRuntimeError(code);
  EndProgram();
}

void EndProgramCommand() { EndProgramWithError(kErrorPlainEnd); }
