#include "compat/wince/FrameMemory.h"
#include "tests/HangGuard.h"
#include "tests/compat/wince/DeviceFixture.h"

namespace {

// The frame wait polls the counter with no sleep; on the virtual clock each
// read moves time, so the wait ends after target / step reads.
TEST_F(DeviceTest, BusyWaitOnTheVirtualClockEnds) {
  Profile("clock virtual\nclock-step-us 250\nperf-frequency 1000000");
  LARGE_INTEGER frequency, start, now;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  QueryPerformanceCounter(&start);
  int reads = 0;
  do {
    QueryPerformanceCounter(&now);
    ++reads;
  } while ((now.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart < 16.0 && reads < 1000000);
  EXPECT_EQ(reads, 16 * 4);
}

TEST_F(DeviceTest, SleepAdvancesVirtualTimeAndIsJournalled) {
  Profile("clock virtual\nclock-step-us 0");
  DWORD before = GetTickCount();
  Sleep(100);
  Sleep(30);
  EXPECT_EQ(GetTickCount() - before, 130u);
  std::vector<std::string> sleeps = CallsTo("Sleep");
  ASSERT_EQ(sleeps.size(), 2u);
  EXPECT_NE(sleeps[0].find("Sleep(100)"), std::string::npos);
  EXPECT_NE(sleeps[1].find("Sleep(30)"), std::string::npos);
}

// A program that sleeps only waits for time to pass: on the virtual clock
// the clock moves on at once, so even weeks of idling end.
TEST_F(DeviceTest, SleepOnTheVirtualClockTakesNoRealTime) {
  Profile("clock virtual\nclock-step-us 0");
  constexpr DWORD kThreeWeeks = 21u * 24 * 60 * 60 * 1000;
  const DWORD before = GetTickCount();
  HangGuard guard;
  guard.Step("Sleep of three weeks on the virtual clock");
  Sleep(kThreeWeeks);
  Sleep(1000);
  EXPECT_EQ(GetTickCount() - before, kThreeWeeks + 1000);
}

TEST_F(DeviceTest, TickCountStartsWhereSetAndWraps) {
  Profile("clock virtual\nclock-step-us 0\ntick-start 0xFFFFFFF0");
  EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
  device::AdvanceClock(0x20);
  EXPECT_EQ(GetTickCount(), 0x10u);
}

TEST_F(DeviceTest, PerformanceCounterCanBeSwitchedOff) {
  Profile("perf-frequency 0");
  LARGE_INTEGER frequency{};
  EXPECT_FALSE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency.QuadPart, 0);
}

// Counter = microseconds x frequency / 10^6, from the virtual time.
TEST_F(DeviceTest, CounterFollowsTheConfiguredFrequency) {
  Profile("clock virtual\nclock-step-us 0\nperf-frequency 3686400");
  device::AdvanceClock(10);
  LARGE_INTEGER count{};
  ASSERT_TRUE(QueryPerformanceCounter(&count));
  EXPECT_EQ(count.QuadPart, 36864);
}

TEST_F(DeviceTest, TimedScriptActionsRunWhenVirtualTimeComes) {
  Profile("clock virtual\nclock-step-us 0\nat 50 key-down 0x0D");
  GetTickCount();
  EXPECT_EQ(GetAsyncKeyState(VK_RETURN), 0);
  device::AdvanceClock(49);
  EXPECT_EQ(GetAsyncKeyState(VK_RETURN), 0);
  device::AdvanceClock(1);
  EXPECT_NE(GetAsyncKeyState(VK_RETURN) & 0x8000, 0);
}

// Clock reads and flips pass the script by until its next action is due; an
// action that a later profile line or a reset brings in, earlier than any
// before it, still runs when its time or flip comes.
TEST_F(DeviceTest, ScriptActionsAddedAfterTheClockRanStillRun) {
  const struct {
    const char* before;
    bool reset;
    const char* added;
    void (*reach)();
  } cases[] = {
      {"at 500 key-down 0x25", false, "at 50 key-down 0x0D", [] { device::AdvanceClock(50); }},
      {"at 500 key-down 0x25", true, "at 50 key-down 0x0D", [] { device::AdvanceClock(50); }},
      {"", false, "at 50 key-down 0x0D", [] { device::AdvanceClock(50); }},
      {"flip 500 key-down 0x25", false, "flip 2 key-down 0x0D", [] { device::FrameFlipped(); device::FrameFlipped(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.added);
    device::Reset();
    Profile(std::string("clock virtual\nclock-step-us 0\n") + c.before);
    GetTickCount();
    device::FrameFlipped();
    device::AdvanceClock(10);
    if (c.reset) {
      device::Reset();
      Profile("clock virtual\nclock-step-us 0");
    }
    Profile(c.added);
    c.reach();
    GetTickCount();
    EXPECT_NE(GetAsyncKeyState(VK_RETURN) & 0x8000, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_LEFT), 0);
  }
}

TEST_F(DeviceTest, FixedLocalTimeNamesItsWeekday) {
  Profile("local-time 2024 2 29 13 45 7 250");
  SYSTEMTIME time{};
  GetLocalTime(&time);
  EXPECT_EQ(time.wYear, 2024);
  EXPECT_EQ(time.wDay, 29);
  EXPECT_EQ(time.wDayOfWeek, 4);  // 29 February 2024 was a Thursday
  EXPECT_EQ(time.wMilliseconds, 250);
}

}  // namespace
