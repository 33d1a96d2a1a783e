// The loaders' lookup and its report: a name that finds nothing becomes
// error 3 and one error-log entry naming it, whatever bytes the name holds.
#include "runtime/files/MediaName.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/core/ErrorLog.h"
#include "runtime/core/RuntimeErrorState.h"
#include "tests/files/PrivateDirectory.h"

namespace {

using MediaNameTest = PrivateDirectoryTest;

TEST_F(MediaNameTest, ANameThatFindsNothingIsLoggedOnOneLineWithErrorThree) {
  const std::string longName = std::string(3000, 'n').append(".bmp");
  const struct {
    std::string name;
    std::string entry;
  } cases[] = {
      {"frog.bmp", "# not found: frog.bmp"},
      // A name cannot add entries of its own to the log.
      {"a\r\n# read error\r\nb\t.bmp", "# not found: a??# read error??b?.bmp"},
      {"\x7f.bmp", "# not found: ?.bmp"},
      // Longer than any path a lookup gives: the entry holds its first part.
      {longName, "# not found: " + longName.substr(0, MediaResolver::kResultSize - 1)},
  };
  for (const auto& c : cases) {
    DeleteErrorLog();
    ClearRuntimeError();
    ResolvedMedia media;
    EXPECT_FALSE(ResolveMedia(c.name.c_str(), media));
    EXPECT_EQ(gRuntimeErrorState.errorCode, kErrorLoadFailed);
    EXPECT_EQ(ReadFile(ErrorLogPath()), c.entry + "\r\n") << c.entry;
  }

  // A file that is there is found without a report, and so is any lookup
  // that asks quietly.
  WriteFile("frog.bmp", "BM");
  DeleteErrorLog();
  ClearRuntimeError();
  ResolvedMedia media;
  EXPECT_TRUE(ResolveMedia("frog.bmp", media));
  EXPECT_STREQ(media.path, "frog.bmp");
  EXPECT_FALSE(FindMedia("toad.bmp", media));
  EXPECT_EQ(gRuntimeErrorState.errorCode, 0);
  EXPECT_EQ(ReadFile(ErrorLogPath()), "");
}

}  // namespace
