// A handheld program's saves, copies and downloads never take a folder's
// place: onto a folder's name each answers failure, the folder and its
// files stay where they were, and no new file is left beside them. The
// download aims at the device's own temporary folder, where the error log
// lives: the log goes on after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HandheldRun.h"
#include "tests/netgame/TinyHttpServer.h"

namespace {

namespace fs = std::filesystem;

TEST(HandheldWrites, SavesCopiesAndDownloadsOntoFoldersAnswerFailureAndKeepThem) {
  HandheldRun run;
  const std::string root = run.Root();
  for (const char* folder : {"saves", "Shots", "docs"}) {
    fs::create_directories(root + "/" + folder);
    std::ofstream(root + "/" + folder + "/keep.txt") << folder;
  }
  std::ofstream(root + "/a.txt") << "copied";
  TinyServer server(DOWNLOAD_TEST_PORT, {"HTTP/1.0 200 OK\r\n\r\nbody"});
  ASSERT_TRUE(server.Listening());
  run.Program().SetEnv("CORVANE_FRAME_MODE", "onto-folders");
  run.Program().SetEnv("CORVANE_DOWNLOAD_PORT", std::to_string(DOWNLOAD_TEST_PORT));
  const ProgramResult result = run.Run(FRAME_GAME, "");
  server.Finish();
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 0);

  // Sprite and screen saves answer 0, the copy -1, the download 0; each
  // refused save names its target in the log.
  std::vector<std::string> answers;
  std::vector<std::string> refused;
  for (const std::string& line : run.LogLines())
    (line.rfind("# write failed: ", 0) == 0 ? refused : answers).push_back(line);
  const std::vector<std::string> expected = {"0/100", "0/100", "-100/100", "0/100", "__EndProgram"};
  EXPECT_NE(std::search(answers.begin(), answers.end(), expected.begin(), expected.end()), answers.end())
      << run.ErrorLog();
  for (const char* name : {"\\saves", "\\Shots", "\\docs"})
    EXPECT_NE(std::find(refused.begin(), refused.end(), std::string("# write failed: ") + name), refused.end())
        << name;

  for (const char* folder : {"saves", "Shots", "docs"}) {
    EXPECT_TRUE(fs::is_directory(root + "/" + folder)) << folder;
    EXPECT_EQ(ReadFileBytes(root + "/" + folder + "/keep.txt"), folder);
  }
  EXPECT_TRUE(fs::is_directory(root + "/Temp"));
  for (const auto& entry : fs::recursive_directory_iterator(root))
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path() << " left behind";
}

}  // namespace
