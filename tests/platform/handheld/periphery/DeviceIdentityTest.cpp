// The device identifier from scripted adapter lists, its cache, its
// fallbacks, and library binding that binds nothing.
#include <cmath>

#include "platform/handheld/DeviceIdentity.h"
#include "platform/handheld/HandheldRuntime.h"
#include "platform/handheld/LibraryBinding.h"
#include "tests/platform/handheld/periphery/PeripheryFixture.h"

namespace {

class DeviceIdentityTest : public PeripheryTest {
 protected:
  void SetUp() override {
    PeripheryTest::SetUp();
    // Zero clears the cached identifier, so each test computes it afresh instead of reading a
    // value left over from an earlier test.
    CachedDeviceId = 0;
  }
};

std::string Adapters(int count) {
  std::string line = "adapters";
  // Every address has bytes 1 to 4 equal to 01-02-03-04 and differs only in its last byte (decimal
  // 10, 11, ...). The folded value is therefore 0x01020304 whatever the count; for example,
  // Adapters(2) gives "adapters 00-01-02-03-04-10 00-01-02-03-04-11".
  for (int i = 0; i < count; ++i) line += " 00-01-02-03-04-" + std::to_string(10 + i);
  return line + "\n";
}

TEST_F(DeviceIdentityTest, LargestFoldedAddressIsMixed) {
  const struct {
    const char* adapters;
    uint32_t value;
  } cases[] = {
      // Byte 0 shifts out: bytes 1 to 4, most significant first.
      {"adapters 00-11-22-33-44-55", 0x11223344},
      {"adapters 00-11-22-33-44-55 00-aa-00-00-00-00", 0xAA000000},
      {"adapters 00-aa-00-00-00-00 00-11-22-33-44-55", 0xAA000000},
      {"adapters ff-00-00-00-01-ff", 0x00000001},
  };
  for (const auto& c : cases) {
    device::Reset();
    CachedDeviceId = 0;
    Profile(c.adapters);
    // The two middle cases list the same addresses in opposite order and expect the same result,
    // so the largest folded address wins regardless of order. For example, 0xAA000000 beats
    // 0x11223344, and the expected identifier is that value XOR kDeviceIdMix.
    EXPECT_EQ(DeviceIdFromAdapters(), c.value ^ kDeviceIdMix) << c.adapters;
  }
}

TEST_F(DeviceIdentityTest, SecondCallServesTheCache) {
  Profile("adapters 00-11-22-33-44-55\n");
  const uint32_t first = DeviceIdFromAdapters();
  EXPECT_EQ(DeviceIdFromAdapters(), first);
  // Exactly one adapter query and one library load over two calls show that the second answer came
  // from the cache.
  EXPECT_EQ(CallsTo("GetAdaptersInfo").size(), 1u);
  EXPECT_EQ(CallsTo("LoadLibraryW").size(), 1u);
}

TEST_F(DeviceIdentityTest, MissingLibraryIsTriedAgainNextTime) {
  Profile("library-missing iphlpapi.dll\n");
  EXPECT_EQ(DeviceIdFromAdapters(), kFallbackDeviceId);
  // A missing library returns the fallback but leaves the cache at zero, so the next call loads
  // the library again and gets the real identifier.
  EXPECT_EQ(CachedDeviceId, 0u);
  device::Reset();
  Profile("adapters 00-11-22-33-44-55\n");
  EXPECT_EQ(DeviceIdFromAdapters(), 0x11223344u ^ kDeviceIdMix);
}

TEST_F(DeviceIdentityTest, FailedAdapterCallCachesTheFallback) {
  const char* failures[] = {"adapters-error 232\n", "export-missing GetAdaptersInfo\n", "adapters-error 31\n"};
  for (const char* failure : failures) {
    device::Reset();
    CachedDeviceId = 0;
    Profile(failure);
    EXPECT_EQ(DeviceIdFromAdapters(), kFallbackDeviceId) << failure;
    // Unlike a missing library, a failing adapter call or a missing export stores the fallback in
    // the cache.
    EXPECT_EQ(CachedDeviceId, kFallbackDeviceId) << failure;
  }
}

// The script's number is the unsigned identifier rounded to a float's 24
// significant bits: a whole number within half a float step of it.
TEST_F(DeviceIdentityTest, NumberIsTheIdentifierToTwentyFourBits) {
  const struct {
    const char* profile;
    uint32_t identifier;
  } cases[] = {
      {"adapters 00-aa-00-00-00-00 00-11-22-33-44-55", 0xAA000000u ^ kDeviceIdMix},
      {"library-missing iphlpapi.dll", kFallbackDeviceId},
  };
  for (const auto& c : cases) {
    device::Reset();
    CachedDeviceId = 0;
    Profile(c.profile);
    const double number = DeviceIdNumber();
    // For an identifier in [2^31, 2^32), ilogb gives 31, so halfStep is 2^7 = 128, which is half
    // of the 256 spacing between floats in that range.
    const double halfStep = std::ldexp(1.0, std::ilogb(static_cast<double>(c.identifier)) - 24);
    EXPECT_LE(std::fabs(number - c.identifier), halfStep) << c.profile;
    EXPECT_EQ(number, std::nearbyint(number)) << c.profile;
    EXPECT_NE(number, 0.0) << c.profile;
  }
}

TEST_F(DeviceIdentityTest, BufferHoldsElevenAdapterRecords) {
  // The device's 7488 bytes hold 11 records of 640 bytes; a twelfth overflows.
  Profile(Adapters(11));
  // Eleven records fit, so the fold gives 0x01020304.
  EXPECT_EQ(DeviceIdFromAdapters(), 0x01020304u ^ kDeviceIdMix);
  device::Reset();
  CachedDeviceId = 0;
  Profile(Adapters(12));
  EXPECT_EQ(DeviceIdFromAdapters(), kFallbackDeviceId);
}

TEST_F(DeviceIdentityTest, BindingLoadsNothingAndSwitchesTheGlPathOn) {
  // Clearing the flag first means a value of 1 afterwards can only have come from the binding
  // call.
  Used3DFlag = 0;
  int target = 0;
  void* slot = &target;
  EXPECT_EQ(BindLibraryFunction(StringValue("libfoo.so"), StringValue("foo"), &slot), nullptr);
  // The slot still points at target, so the binding wrote nothing through it.
  EXPECT_EQ(slot, &target);
  EXPECT_EQ(Used3DFlag, 1);
  EXPECT_TRUE(CallsTo("LoadLibraryW").empty());
}

}  // namespace
