// A desktop program run by an ordinary user writes where the open for
// writing would have written: a read-only file is kept, a link is written
// through to its file (the link stays), and a name that exists only under
// another case is that file. A copy past the program's file-size limit
// fails like any other write, and the program goes on to its end.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "FolderSaves.h"
#include "ProgramRun.h"
#include "RefusedNames.h"
#include "ReplacedSavesPeers.h"
#include "tests/ScopedSetting.h"
#include "tests/files/OrdinaryUser.h"

namespace {

const bool kAsOrdinaryUser = (RunAsOrdinaryUser({WRITE_TARGETS_GAME}), true);

namespace fs = std::filesystem;

// Above every file the program writes but the big copy (its screen shot is
// 640 x 480 x 3 bytes and a header).
constexpr rlim_t kFileSizeLimit = 1 << 20;

// The programs started meanwhile get the limit, and SIGXFSZ's default
// action, as from a shell after `ulimit -f`. This process writes nothing
// until the scope ends.
ScopedSetting FileSizeLimitForScope(rlim_t bytes) {
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit limit = previous;
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
  return ScopedSetting([previous] { setrlimit(RLIMIT_FSIZE, &previous); });
}

TEST(WriteTargets, ReadOnlyKeptLinkWrittenThroughOtherCaseNameWritten) {
  if (!OrdinaryUserMissing().empty()) GTEST_SKIP() << OrdinaryUserMissing();
  ProgramRun run;
  const std::string work = run.TempDir() + "/work";
  fs::create_directories(work + "/kept");
  auto put = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(work + "/" + name, std::ios::binary) << bytes;
  };
  put("source.txt", "source");
  put("readonly.txt", "read only");
  put("locked.ini", "[s]\r\nk=old\r\n");
  put("kept/real.txt", "real");
  put("kept/shot.bmp", "old picture");
  put("COPY.TXT", "other case");
  put("NOTES.TXT", "first\r\n");
  put("big.bin", std::string(kFileSizeLimit + 1, 'b'));
  const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(work + "/readonly.txt", readOnly);
  fs::permissions(work + "/locked.ini", readOnly);
  fs::create_symlink("kept/real.txt", work + "/link.txt");
  fs::create_symlink(work + "/kept/shot.bmp", work + "/SHOT.bmp");
  run.SetEnv("CORVANE_WORK_DIR", work);
  ProgramResult result;
  {
    const ScopedSetting limit = FileSizeLimitForScope(kFileSizeLimit);
    result = run.Run(CarriedProgram(WRITE_TARGETS_GAME));
  }
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 0);

  // Copies answer -1 refused, 0 done; the screen save 1. The copy past the
  // limit is logged, then answered.
  const std::string log = run.ErrorLog();
  EXPECT_NE(log.find("-1\r\n0\r\n0\r\n1\r\n# write failed: bigcopy.bin\r\n-1\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("# write failed: readonly.txt\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("# write failed: locked.ini\r\n"), std::string::npos) << log;

  EXPECT_EQ(ReadFileBytes(work + "/readonly.txt"), "read only");
  EXPECT_EQ(ReadFileBytes(work + "/locked.ini"), "[s]\r\nk=old\r\n");
  EXPECT_TRUE(fs::is_symlink(work + "/link.txt"));
  EXPECT_EQ(ReadFileBytes(work + "/kept/real.txt"), "source");
  EXPECT_TRUE(fs::is_symlink(work + "/SHOT.bmp"));
  EXPECT_EQ(ReadFileBytes(work + "/kept/shot.bmp").substr(0, 2), "BM");
  EXPECT_EQ(ReadFileBytes(work + "/COPY.TXT"), "source");
  EXPECT_EQ(ReadFileBytes(work + "/NOTES.TXT"), "first\r\nsecond\r\n");
  // Nothing else was made: no second file of another case, no new file.
  size_t entries = 0;
  for (const auto& entry : fs::recursive_directory_iterator(work)) {
    ++entries;
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
  }
  EXPECT_FALSE(fs::exists(work + "/bigcopy.bin"));
  EXPECT_EQ(entries, 11u);
}

// The error log's lines without their CR LF.
std::vector<std::string> LogLines(const std::string& log) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(log.substr(start, end - start));
  return lines;
}

bool Holds(const std::vector<std::string>& lines, const std::vector<std::string>& run) {
  return std::search(lines.begin(), lines.end(), run.begin(), run.end()) != lines.end();
}

// The save-slot screen of FolderSaves.h, as the desktop plays it.
TEST(WriteTargets, SavesReachTheFilesNamedWhateverFolderIsCurrent) {
  if (!OrdinaryUserMissing().empty()) GTEST_SKIP() << OrdinaryUserMissing();
  ProgramRun run;
  const std::string work = run.TempDir() + "/work";
  for (const auto& [name, bytes] : kFolderSavesFiles) {
    fs::create_directories(fs::path(work + "/" + name).parent_path());
    std::ofstream(work + "/" + name, std::ios::binary) << bytes;
  }
  run.SetEnv("CORVANE_WORK_DIR", work);
  run.SetEnv("CORVANE_WRITE_MODE", "folder-saves");
  ProgramResult result;
  {
    const ScopedSetting limit = FileSizeLimitForScope(kFolderSavesFileSizeLimit);
    result = run.Run(CarriedProgram(WRITE_TARGETS_GAME));
  }
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 0);

  const std::string log = run.ErrorLog();
  const std::vector<std::string> lines = LogLines(log);
  EXPECT_TRUE(Holds(lines, kFolderSavesLog)) << log;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "# write failed: big.txt"), 1) << log;
  auto expected = kFolderSavesResults;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesUnder(work), expected);
}

// Downloads and a copy over the files the game holds as a line file and as
// its INI file, as the desktop plays them (ReplacedSaves.h).
TEST(WriteTargets, ReplacedFilesAreReadAgainAndNotWrittenOver) {
  if (!OrdinaryUserMissing().empty()) GTEST_SKIP() << OrdinaryUserMissing();
  ProgramRun run;
  const std::string work = run.TempDir() + "/work";
  fs::create_directories(work);
  ReplacedSavesPeers peers(work, DOWNLOAD_TEST_PORT);
  ASSERT_TRUE(peers.Listening());
  run.SetEnv("CORVANE_WORK_DIR", work);
  run.SetEnv("CORVANE_WRITE_MODE", "replaced-saves");
  run.SetEnv("CORVANE_DOWNLOAD_PORT", std::to_string(DOWNLOAD_TEST_PORT));
  const ProgramResult result = run.Run(CarriedProgram(WRITE_TARGETS_GAME));
  peers.Finish();
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 0);

  const std::string log = run.ErrorLog();
  EXPECT_TRUE(Holds(LogLines(log), kReplacedSavesLog)) << log;
  EXPECT_EQ(log.find("# "), std::string::npos) << log;
  auto expected = kReplacedSavesResults;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesUnder(work), expected);
}

// A game whose folder's path is about 1,300 bytes long saves its line file
// and its INI file there, as in any other folder.
TEST(WriteTargets, LineAndIniFilesAreSavedInADeepFolder) {
  if (!OrdinaryUserMissing().empty()) GTEST_SKIP() << OrdinaryUserMissing();
  ProgramRun run;
  std::string work = run.TempDir();
  while (work.size() < 1300) work += "/" + std::string(200, 'd');
  fs::create_directories(work);
  std::ofstream(work + "/slot.txt", std::ios::binary) << "old\r\n";
  std::ofstream(work + "/deep.ini", std::ios::binary) << "[s]\r\nk=old\r\n";
  run.SetEnv("CORVANE_WORK_DIR", work);
  run.SetEnv("CORVANE_WRITE_MODE", "deep-saves");
  const ProgramResult result = run.Run(CarriedProgram(WRITE_TARGETS_GAME));
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 0);

  const std::string log = run.ErrorLog();
  EXPECT_TRUE(Holds(LogLines(log), {"slot.txt: deep", "error: 0"})) << log;
  EXPECT_EQ(log.find("# "), std::string::npos) << log;
  const std::vector<std::pair<std::string, std::string>> expected = {{"deep.ini", "[s]\r\nk=deep\r\n"},
                                                                     {"slot.txt", "deep\r\n"}};
  EXPECT_EQ(FilesUnder(work), expected);
}

// Names given while the current folder is deleted are refused with error 3
// and a log line each, and never reach the game's own files of those names
// once it is back in its folder.
TEST(WriteTargets, NamesInADeletedFolderAreRefused) {
  if (!OrdinaryUserMissing().empty()) GTEST_SKIP() << OrdinaryUserMissing();
  ProgramRun run;
  const std::string work = run.TempDir() + "/work";
  fs::create_directories(work + "/saves");
  const std::vector<std::pair<std::string, std::string>> files = {
      {"config.txt", "slot=1\r\n"}, {"game.ini", "[slot]\r\nlast=1\r\n"}, {"other.txt", "other\r\n"}};
  for (const auto& [name, bytes] : files) std::ofstream(work + "/" + name, std::ios::binary) << bytes;
  run.SetEnv("CORVANE_WORK_DIR", work);
  run.SetEnv("CORVANE_WRITE_MODE", "gone-folder");
  const ProgramResult result = run.Run(CarriedProgram(WRITE_TARGETS_GAME));
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 0);

  const std::string log = run.ErrorLog();
  EXPECT_TRUE(Holds(LogLines(log), {"into saves: 1"})) << log;
  EXPECT_TRUE(Holds(LogLines(log), RefusedNamesLog("config.txt", "game.ini"))) << log;
  EXPECT_EQ(FilesUnder(work), files);
}

}  // namespace
