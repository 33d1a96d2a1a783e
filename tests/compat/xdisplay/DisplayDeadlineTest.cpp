#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "compat/xdisplay/DisplayDeadline.h"

namespace {

using Clock = std::chrono::steady_clock;

std::mutex gEndingsMutex;
std::vector<std::string> gEndings;

// Records the end instead of ending the test.
void RecordEnding(const std::string& why) {
  const std::lock_guard<std::mutex> lock(gEndingsMutex);
  gEndings.push_back(why);
}

std::vector<std::string> Endings() {
  const std::lock_guard<std::mutex> lock(gEndingsMutex);
  return gEndings;
}

// A watch armed again takes the later deadline and the newer reason, ends
// the program once when it passes, and a disarmed one never does.
TEST(DisplayDeadline, EndsOnceWithTheLatestReasonUnlessDisarmed) {
  gEndings.clear();
  {
    DisplayDeadline watch(RecordEnding);
    watch.Arm(Clock::now() + std::chrono::milliseconds(50), "first");
    watch.Arm(Clock::now() + std::chrono::milliseconds(100), "second");
    while (Endings().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_EQ(Endings(), std::vector<std::string>{"second"});

  gEndings.clear();
  {
    DisplayDeadline watch(RecordEnding);
    watch.Arm(Clock::now() + std::chrono::milliseconds(50), "disarmed");
    watch.Disarm();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_TRUE(Endings().empty());
}

}  // namespace
