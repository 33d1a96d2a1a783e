// The handheld's platform answers and the wide assignment of its command
// line.
#include "platform/handheld/variants/PlatformInfo.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

#include "tests/platform/handheld/device/HandheldFixture.h"

namespace {

// Questions match in any case and are upper-cased in place. An empty question names the platform,
// the time has no zero padding, the id is upper-cased, and an unknown question answers NO_DATA.
TEST_F(HandheldTest, PlatformQuestionsInAnyCase) {
  Profile("local-time 2026 3 7 9 5 0 0\nplatform PocketPC\ndevice-id 0a1b");
  const struct {
    const char* question;
    const char* answer;
  } cases[] = {
      {"", "WINCE"},     {"device", "POCKETPC"}, {"DeViCe", "POCKETPC"},
      {"time", "2026-3-7 9:5:0"}, {"Id", "0A1B"}, {"ids", "NO_DATA"}, {"desktop", "NO_DATA"},
  };
  for (const auto& c : cases) {
    StringValue question(c.question);
    EXPECT_STREQ(QueryPlatform(question).CStr(), c.answer) << c.question;
    // The question itself is left in its upper-case form.
    EXPECT_EQ(strcasecmp(question.CStr(), c.question), 0);
    EXPECT_EQ(std::count_if(question.CStr(), question.CStr() + question.Length(), islower), 0) << c.question;
  }
  // The shell command answers 0 here.
  EXPECT_EQ(RunShellCommand(StringValue("rm -rf /")), 0);
}

// Only the exact platform texts map; lower case, a longer name or a failing platform query all
// leave WINCE.
TEST_F(HandheldTest, DeviceKindComparesThePlatformTypeExactly) {
  const struct {
    const char* profile;
    const char* answer;
  } cases[] = {
      {"platform PocketPC", "POCKETPC"},
      {"platform Smartphone", "SMARTPHONE"},
      {"platform pocketpc", "WINCE"},
      {"platform PocketPC2", "WINCE"},
      {"platform-fail", "WINCE"},
  };
  for (const auto& c : cases) {
    device::Reset();
    Profile(c.profile);
    StringValue question("DEVICE");
    EXPECT_STREQ(QueryPlatform(question).CStr(), c.answer) << c.profile;
  }
}

// A 16-byte id and a 512-byte buffer both read the id. A buffer of 8, no id, or a missing library
// or export all end at the same fallback answer.
TEST_F(HandheldTest, IdentityFallsBackThroughTheBufferSizes) {
  const std::string sixteen = "00112233445566778899aabbccddeeff";
  const struct {
    std::string profile;
    const char* answer;
  } cases[] = {
      {"device-id " + sixteen + "\ndevice-id-sizes 16", "00112233445566778899AABBCCDDEEFF"},
      {"device-id 0a1b\ndevice-id-sizes 512", "0A1B"},
      {"device-id 0a1b\ndevice-id-sizes 8", "FA17ED"},
      {"", "FA17ED"},
      {"device-id 0a1b\nlibrary-missing coredll.dll", "FA17ED"},
      {"device-id 0a1b\nexport-missing KernelIoControl", "FA17ED"},
  };
  for (const auto& c : cases) {
    device::Reset();
    Profile(c.profile);
    StringValue question("ID");
    EXPECT_STREQ(QueryPlatform(question).CStr(), c.answer) << c.profile;
  }
}

// Each UTF-16 unit becomes its low byte, so 0x01E9 reads 0xE9. The 40 units replace the longer old
// text and end with 'a' + 39 % 26 = 'n' and a terminator.
TEST_F(HandheldTest, WideTextKeepsTheLowByteOfEachUnit) {
  std::u16string line;
  for (int i = 0; i < 40; ++i) line += static_cast<char16_t>(u'a' + i % 26);
  line[3] = 0x01E9;
  StringValue text("something longer than forty units held before this assignment");
  text.AssignWide(line.c_str());
  EXPECT_EQ(text.Length(), 40u);
  EXPECT_EQ(text.CStr()[40], 0);
  EXPECT_EQ(static_cast<unsigned char>(text.CStr()[3]), 0xE9);
  EXPECT_EQ(text.CStr()[39], 'n');
  StringValue empty;
  empty.AssignWide(u"");
  EXPECT_EQ(empty.Length(), 0u);
  EXPECT_STREQ(empty.CStr(), "");
}

}  // namespace
