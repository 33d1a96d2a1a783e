// Allocations whose size a script's numbers drive end the program with
// error 7 when memory runs out, never with an uncaught exception. The
// dying child limits its own address space to make memory run out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "runtime/values/StringArray.h"
#include "runtime/values/StringCommands.h"
#include "runtime/values/StringList.h"
#include "runtime/values/StringValue.h"
#include "tests/SanitizerBuild.h"
#include "tests/values/AddressSpaceLimit.h"
#include "tests/values/FatalErrorProbe.h"

namespace {

using OutOfMemoryTest = FatalErrorTest;

constexpr size_t kHeadroom = size_t{64} << 20;

// Requests that no 32-bit capacity can describe are refused, not wrapped to
// a buffer of 0 bytes.
TEST_F(OutOfMemoryTest, ReserveRefusesSizesThatWouldWrap) {
  const uint32_t firstWrapping = kHandheld ? 0xFFFFFFF0u : 0xFFFFFE00u;
  for (const uint32_t size : {firstWrapping, 0xFFFFFFFFu}) {
    StringValue text("kept");
    EXPECT_ENDS_WITH_ERROR(text.Reserve(size), kErrorOutOfRange);
    EXPECT_STREQ(text.CStr(), "kept");
  }
}

TEST_F(OutOfMemoryTest, ScriptDrivenAllocationsEndWithErrorSeven) {
#if defined(CORVANE_ADDRESS_SANITIZER)
  GTEST_SKIP() << "AddressSanitizer needs far more address space than the limit leaves";
#endif
  // A string array whose elements run out part-way; it is static, as the
  // game's arrays are, so the exit handlers destroy it after the failure.
  EXPECT_ENDS_WITH_ERROR(
      {
        static StringArray array;
        array.Dimension(8);
        LimitAddressSpace(kHeadroom);
        array.Dimension(2e6);
      },
      kErrorOutOfRange);
  EXPECT_ENDS_WITH_ERROR(
      {
        StringValue text("abc");
        LimitAddressSpace(kHeadroom);
        text.Reserve(1u << 30);
      },
      kErrorOutOfRange);
  // 16 KiB of "a", each replaced by 64 KiB: a 1 GiB result.
  EXPECT_ENDS_WITH_ERROR(
      {
        StringValue text;
        memset(text.Buffer(1 << 14), 'a', 1 << 14);
        text.Buffer(1 << 14)[1 << 14] = 0;
        text.RefreshLength();
        StringValue replacement;
        memset(replacement.Buffer(1 << 16), 'b', 1 << 16);
        replacement.Buffer(1 << 16)[1 << 16] = 0;
        replacement.RefreshLength();
        LimitAddressSpace(kHeadroom);
        ReplaceAll(text, "a", replacement);
      },
      kErrorOutOfRange);
  // 2 million one-byte pieces.
  EXPECT_ENDS_WITH_ERROR(
      {
        const uint32_t pieces = 2000000;
        StringValue text;
        char* bytes = text.Buffer(2 * pieces);
        for (uint32_t i = 0; i < pieces; ++i) memcpy(bytes + 2 * i, "a,", 2);
        bytes[2 * pieces] = 0;
        text.RefreshLength();
        StringArray array;
        LimitAddressSpace(kHeadroom);
        SplitString(text, array, ",");
      },
      kErrorOutOfRange);
  EXPECT_ENDS_WITH_ERROR(
      {
        StringList list;
        list.SetGrowth(1 << 27, 128);
        LimitAddressSpace(kHeadroom);
        list.Push("x");
      },
      kErrorOutOfRange);
}

}  // namespace
