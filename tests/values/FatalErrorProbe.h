// Death-test support for commands that end the program with a runtime
// error. Each test gets a private temporary directory; inside the dying
// child the probe installs a platform teardown that logs the recorded error
// code, and the parent reads it back from the error log.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/ScopedSetting.h"

#include "runtime/core/EndProgram.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/core/RuntimeErrorState.h"

class FatalErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory the run was given, kept before any test replaces it.
    static const std::string base = TemporaryDirectory();
    std::string pattern = base + "/corvane-values-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    tmpdir_.emplace(SetEnvForScope("TMPDIR", dir_.c_str()));
    DeleteErrorLog();
  }
  void TearDown() override {
    DeleteErrorLog();
    rmdir(dir_.c_str());
  }

  // Called first in the death-test body.
  static void LogErrorCodeAtEnd() {
    SetPlatformTeardown([] { WriteErrorLogNumber(gRuntimeErrorState.errorCode); });
  }

  // The error code the child logged; -1 when it logged none.
  int LoggedErrorCode() const {
    std::ifstream in(ErrorLogPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    if (log.empty()) return -1;
    // Desktop "9", handheld "900/100".
    const int value = atoi(log.c_str());
    return kHandheld ? value / 100 : value;
  }

  std::string dir_;
  std::optional<ScopedSetting> tmpdir_;
};

// Runs the statement in a child that must end through EndProgram with the
// given runtime error code.
#define EXPECT_ENDS_WITH_ERROR(statement, code)                    \
  do {                                                             \
    DeleteErrorLog();                                              \
    EXPECT_EXIT(                                                   \
        {                                                          \
          LogErrorCodeAtEnd();                                     \
          statement;                                               \
        },                                                         \
        ::testing::ExitedWithCode(0), "");                         \
    EXPECT_EQ(LoggedErrorCode(), code) << #statement;              \
  } while (0)
