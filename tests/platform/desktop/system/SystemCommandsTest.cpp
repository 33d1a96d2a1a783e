#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/desktop/system/PlatformInfo.h"
#include "platform/desktop/system/ShellCommand.h"
#include "platform/desktop/system/SleepMs.h"
#include "tests/ScopedSetting.h"

namespace {

// Both builds upper-case the question in place and answer NO_DATA to
// words they do not know.
TEST(PlatformInfo, QuestionIsUpperCasedInPlace) {
  const struct {
    const char* question;
    const char* upper;
  } cases[] = {{"device", "DEVICE"}, {"DeViCe", "DEVICE"}, {"d\xe9vice", "D\xe9VICE"}, {"", ""}, {"Id", "ID"}};
  for (const auto& c : cases) {
    StringValue question(c.question);
    QueryPlatform(question);
    EXPECT_STREQ(question.CStr(), c.upper) << c.question;
  }
  for (const char* unknown : {"WINCE", "devices", "d\xe9vice", "time2"}) {
    StringValue question(unknown);
    EXPECT_STREQ(QueryPlatform(question).CStr(), "NO_DATA") << unknown;
  }
}

// The desktop's own answers; the handheld answers for its device.
TEST(PlatformInfo, AnswersForTheDesktop) {
  if (kHandheld) GTEST_SKIP() << "the handheld answers for its own device";
  const struct {
    const char* question;
    const char* answer;
  } cases[] = {{"", "LINUX"}, {"DEVICE", "DESKTOP"}, {"device", "DESKTOP"}, {"DeViCe", "DESKTOP"}};
  for (const auto& c : cases) {
    StringValue question(c.question);
    EXPECT_STREQ(QueryPlatform(question).CStr(), c.answer) << c.question;
  }

  // No IDE disk here: the fixed answer, whatever case the question has.
  if (access("/dev/hda", F_OK) != 0) {
    for (const char* id : {"ID", "Id"}) {
      StringValue question(id);
      EXPECT_STREQ(QueryPlatform(question).CStr(), "FA17ED");
    }
  }
}

TEST(PlatformInfo, TimeTextHasNoLeadingZeros) {
  struct tm date {};
  date.tm_year = 2026 - 1900;
  date.tm_mon = 11;
  date.tm_mday = 4;
  date.tm_hour = 9;
  date.tm_min = 5;
  date.tm_sec = 7;
  EXPECT_STREQ(TimeText(date).CStr(), "2026-12-4 9:5:7");
  date.tm_mon = 0;
  date.tm_mday = 31;
  date.tm_hour = 23;
  date.tm_min = 0;
  date.tm_sec = 59;
  EXPECT_STREQ(TimeText(date).CStr(), "2026-1-31 23:0:59");

  // The query answers the local time now (allowing for a second boundary).
  int year, month, day, hour, minute, second;
  StringValue question("time");
  const StringValue now = QueryPlatform(question);
  ASSERT_EQ(sscanf(now.CStr(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second), 6) << now.CStr();
  const time_t clock = time(nullptr);
  struct tm local {};
  localtime_r(&clock, &local);
  EXPECT_EQ(year, local.tm_year + 1900);
  EXPECT_EQ(month, local.tm_mon + 1);
}

TEST(PlatformInfo, DiskIdentityIsTheTrimmedSerialWithABound) {
  unsigned char block[142] = {};
  memcpy(block + 20, "   WD-WCAV12345678  ", 20);
  memcpy(block + 40, "XXXX", 4);
  EXPECT_STREQ(DiskIdentityText(block, sizeof block).CStr(), "WD-WCAV12345678");
  // A serial that fills its 20 bytes has no NUL of its own.
  memcpy(block + 20, "ABCDEFGHIJKLMNOPQRST", 20);
  EXPECT_STREQ(DiskIdentityText(block, sizeof block).CStr(), "ABCDEFGHIJKLMNOPQRST");
  memset(block + 20, ' ', 20);
  EXPECT_STREQ(DiskIdentityText(block, sizeof block).CStr(), "FA17ED");
  EXPECT_STREQ(DiskIdentityText(block, 30).CStr(), "FA17ED");
}

TEST(ShellCommand, AnswersTheShellStatus) {
  if (kHandheld) GTEST_SKIP() << "the handheld has no shell";
  EXPECT_EQ(RunShellCommand("true"), 0);
  EXPECT_EQ(RunShellCommand("exit 3"), 3 << 8);
}

// The program ignores SIGXFSZ and SIGPIPE for itself; the shell of a command
// is stopped by them as it would be from a terminal (a write past `ulimit -f`
// or into a pipe nobody reads ends it), and the program goes on ignoring them.
TEST(ShellCommand, TheShellTakesTheDefaultActionOfSignalsTheProgramIgnores) {
  if (kHandheld) GTEST_SKIP() << "the handheld has no shell";
  const struct {
    int signal;
    const char* name;
  } cases[] = {{SIGXFSZ, "XFSZ"}, {SIGPIPE, "PIPE"}};
  for (const auto& c : cases) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    sigaction(c.signal, &ignore, &before);
    const ScopedSetting restore([&c, before] { sigaction(c.signal, &before, nullptr); });
    const int status = static_cast<int>(RunShellCommand((std::string("kill -s ") + c.name + " $$; exit 7").c_str()));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.name << ": status " << status;
    struct sigaction now {};
    sigaction(c.signal, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN) << c.name;
  }
}

TEST(SleepMs, SplitsIntoSecondsAndNanoseconds) {
  const struct {
    uint32_t ms;
    time_t seconds;
    long nanoseconds;
  } cases[] = {{1500, 1, 500000000}, {0, 0, 0}, {999, 0, 999000000}, {4294967295u, 4294967, 295000000}};
  for (const auto& c : cases) {
    const struct timespec duration = SleepDuration(c.ms);
    EXPECT_EQ(duration.tv_sec, c.seconds) << c.ms;
    EXPECT_EQ(duration.tv_nsec, c.nanoseconds) << c.ms;
  }
  const auto start = std::chrono::steady_clock::now();
  SleepMs(20);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

}  // namespace
