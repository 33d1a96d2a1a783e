#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/files/PrivateDirectory.h"
#include "tests/files/ToolRun.h"

namespace {

class MakeMediaTest : public PrivateDirectoryTest {
 protected:
  static std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
  }
};

// Under a file-size limit (a full disk) the media that fit are made whole
// and the rest keep what they held: none is cut, no file of the attempt is
// left, each failure is named with its reason, and the tool ends with 1.
TEST_F(MakeMediaTest, EachFileIsWrittenWholeOrNotAtAll) {
  constexpr rlim_t kLimit = 14336;
  std::filesystem::create_directory("made");
  ASSERT_EQ(RunTool({MKMEDIA_PATH, "made"}, kNoFileSizeLimit, "errors.txt"), 0) << ReadFile("errors.txt");
  const std::set<std::string> names = Names("made");
  ASSERT_GT(std::filesystem::file_size("made/frog.wav"), kLimit) << "the sound must not fit";

  std::filesystem::create_directory("media");
  for (const std::string& name : names) WriteFile("media/" + name, "old " + name);
  const int status = RunTool({MKMEDIA_PATH, "media"}, kLimit, "errors.txt");
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(Names("media"), names);
  std::string expectedErrors;
  int replaced = 0;
  for (const std::string& name : names) {
    const std::string made = ReadFile("made/" + name);
    const std::string now = ReadFile("media/" + name);
    if (made.size() <= kLimit) {
      EXPECT_TRUE(now == made) << name << " is " << now.size() << " bytes, not the " << made.size() << " made";
      ++replaced;
    } else {
      EXPECT_TRUE(now == "old " + name) << name << " is " << now.size() << " bytes, not as it was";
      expectedErrors += "mkmedia: cannot write media/" + name + ": File too large\n";
    }
  }
  EXPECT_GT(replaced, 0);
  // The tool writes in its own order; the test's is the folder's.
  std::multiset<std::string> errorLines;
  std::string errors = ReadFile("errors.txt");
  for (size_t end; (end = errors.find('\n')) != std::string::npos; errors.erase(0, end + 1))
    errorLines.insert(errors.substr(0, end + 1));
  std::string sortedErrors;
  for (const std::string& line : errorLines) sortedErrors += line;
  EXPECT_EQ(sortedErrors, expectedErrors);

  ASSERT_EQ(RunTool({MKMEDIA_PATH, "media"}, kNoFileSizeLimit, "errors.txt"), 0) << ReadFile("errors.txt");
  for (const std::string& name : names) EXPECT_TRUE(ReadFile("media/" + name) == ReadFile("made/" + name)) << name;
}

}  // namespace
