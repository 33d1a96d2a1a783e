// A script that adds polygon vertices without end runs the batch out of
// memory: the program ends with error 7, never with an uncaught exception.
#include "runtime/screen2d/PolygonBatch.h"
#include "tests/SanitizerBuild.h"
#include "tests/values/AddressSpaceLimit.h"
#include "tests/values/FatalErrorProbe.h"

namespace {

using PolygonBatchMemoryTest = FatalErrorTest;

TEST_F(PolygonBatchMemoryTest, EndlessVerticesEndWithErrorSeven) {
#if defined(CORVANE_ADDRESS_SANITIZER)
  GTEST_SKIP() << "AddressSanitizer needs far more address space than the limit leaves";
#endif
  EXPECT_ENDS_WITH_ERROR(
      {
        PolygonBatch batch;
        batch.Reset();
        LimitAddressSpace(size_t{64} << 20);
        for (;;) batch.Push(PolygonVertex{});
      },
      kErrorOutOfRange);
}

}  // namespace
