/*
 * Tests the error log, the runtime error state and ending the program. The fixture makes a fresh
 * directory for each test and points TMPDIR at it through ScopedSetting, so ErrorLogPath resolves
 * inside it. Expected text depends on the build: kHandheld builds write numbers as hundredths over
 * 100, the others in six significant digits, as 3.35544e+07 shows. EXPECT_EXIT bodies run in a
 * child process, so the parent reads back the log those bodies wrote.
 */
#include "runtime/core/ErrorLog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/core/EndProgram.h"
#include "runtime/core/RuntimeErrorState.h"
#include "tests/SanitizerBuild.h"
#include "tests/ScopedSetting.h"
#include "tests/values/AddressSpaceLimit.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ErrorLogTest : public ::testing::Test {
 protected:
  // mkdtemp rewrites the XXXXXX in the buffer itself, which is why the pattern is a writable
  // array.
  void SetUp() override {
    char pattern[] = "/tmp/corvane-log-XXXXXX";
    dir_ = mkdtemp(pattern);
    tmpdir_.emplace(SetEnvForScope("TMPDIR", dir_.c_str()));
  }
  // rmdir succeeds only on an empty directory, so a test that leaves other files must unlink them
  // itself, as the symbolic-link test does with its target.
  void TearDown() override {
    unlink(ErrorLogPath().c_str());
    rmdir(dir_.c_str());
  }
  std::string dir_;
  std::optional<ScopedSetting> tmpdir_;
};

// On the handheld, -3.5 logs as -300/100 and 0.99f as 0/100, so the fraction is dropped toward
// zero before scaling by 100.
TEST_F(ErrorLogTest, EntriesEndInCrLfAndNumbersFollowTheBuild) {
  EXPECT_EQ(ErrorLogPath(), dir_ + "/ErrorLog.txt");
  WriteErrorLog("Current Dir");
  WriteErrorLog(nullptr);
  WriteErrorLogNumber(12);
  WriteErrorLogNumber(-3.5);
  WriteErrorLogNumber(0.99f);
  // Above 21,474,836 the hundredths no longer fit 32 bits.
  WriteErrorLogNumber(33554432);
  const std::string expected =
      kHandheld ? "Current Dir\r\nnull\r\n1200/100\r\n-300/100\r\n0/100\r\n3355443200/100\r\n"
                : "Current Dir\r\nnull\r\n12\r\n-3.5\r\n0.99\r\n3.35544e+07\r\n";
  EXPECT_EQ(ReadAll(ErrorLogPath()), expected);
  DeleteErrorLog();
  EXPECT_NE(access(ErrorLogPath().c_str(), F_OK), 0);
}

// The link's target must keep its text after a write through the log path.
TEST_F(ErrorLogTest, DoesNotFollowASymbolicLink) {
  const std::string target = dir_ + "/target";
  std::ofstream(target) << "secret";
  ASSERT_EQ(symlink(target.c_str(), ErrorLogPath().c_str()), 0);
  WriteErrorLog("entry");
  EXPECT_EQ(ReadAll(target), "secret");
  unlink(target.c_str());
}

// On the handheld, both SetLineTrackers calls log their line, so the log holds 1200/100 from the
// first call and 2500/100 from the second.
TEST_F(ErrorLogTest, ErrorStateRecordsTheCurrentLine) {
  gRuntimeErrorState = {};
  SetLineTrackers(4, 12);
  EXPECT_EQ(SetRuntimeError(9), 9);
  EXPECT_EQ(gRuntimeErrorState.errorLine, 12);
  ClearRuntimeError();
  EXPECT_EQ(gRuntimeErrorState.errorCode, 0);
  EXPECT_EQ(gRuntimeErrorState.errorLine, 0);
  EXPECT_EQ(gRuntimeErrorState.currentLine, 0);

  // The desktop keeps the second value and logs nothing; the handheld
  // ignores it, takes the line whole and logs it as a number line.
  SetLineTrackers(4, 25.75);
  if constexpr (kHandheld) {
    EXPECT_EQ(gRuntimeErrorState.currentLine, 25);
    EXPECT_EQ(gRuntimeErrorState.secondLine, 0);
    EXPECT_EQ(ReadAll(ErrorLogPath()), "1200/100\r\n2500/100\r\n");
  } else {
    EXPECT_EQ(gRuntimeErrorState.currentLine, 25.75);
    EXPECT_EQ(gRuntimeErrorState.secondLine, 4);
    EXPECT_EQ(ReadAll(ErrorLogPath()), "");
  }
}

// The end logs after memory ran out: entries take no memory of their own.
TEST_F(ErrorLogTest, EntriesNeedNoMemory) {
#if defined(CORVANE_ADDRESS_SANITIZER)
  GTEST_SKIP() << "AddressSanitizer needs far more address space than the limit leaves";
#endif
  // Inside the child, a TakeBlock(1) that succeeds exits with 2, proving memory is truly gone.
  // Deleting the old log leaves only these two entries.
  EXPECT_EXIT(
      {
        ExhaustMemory();
        if (TakeBlock(1)) _exit(2);
        DeleteErrorLog();
        WriteErrorLog("Code");
        WriteErrorLogNumber(7);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadAll(ErrorLogPath()), kHandheld ? "Code\r\n700/100\r\n" : "Code\r\n7\r\n");
}

void LogTeardown() { WriteErrorLog("teardown ran"); }

TEST_F(ErrorLogTest, EndProgramRunsTheTeardownOnceAndExitsZero) {
  EXPECT_EXIT(
      {
        SetPlatformTeardown(LogTeardown);
        EndProgramWithError(9);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadAll(ErrorLogPath()), "teardown ran\r\n");
  // The teardown was set only in the first child, so this child has none to run and the log is not
  // checked again.
  EXPECT_EXIT(EndProgram(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
