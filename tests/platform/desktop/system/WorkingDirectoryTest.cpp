// The desktop's directory commands work on the process's working directory.
#include <filesystem>
#include <string>

#include "runtime/files/WorkingDirectory.h"
#include "tests/files/PrivateDirectory.h"

namespace {

using WorkingDirectoryTest = PrivateDirectoryTest;

TEST_F(WorkingDirectoryTest, CurrentAndChangeDirectory) {
  std::filesystem::create_directories("sub");
  const std::string here = std::filesystem::current_path().string();
  // CurrentDirectory ends its answer with a slash.
  EXPECT_STREQ(CurrentDirectory().CStr(), (here + "/").c_str());
  // It answers 1 on success and 0 for a missing directory; "sub" resolves against the process's
  // working directory.
  EXPECT_EQ(ChangeDirectory("sub"), 1);
  EXPECT_STREQ(CurrentDirectory().CStr(), (here + "/sub/").c_str());
  EXPECT_EQ(ChangeDirectory("no-such-directory"), 0);
  EXPECT_EQ(ChangeDirectory("/"), 1);
  // At the root the trailing slash is not doubled.
  EXPECT_STREQ(CurrentDirectory().CStr(), "/");
}

}  // namespace
