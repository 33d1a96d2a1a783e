// A handheld program's saves, copies and downloads never take a folder's
// place: onto a folder's name each answers failure, the folder and its
// files stay where they were, and no new file is left beside them. The
// download aims at the device's own temporary folder, where the error log
// lives: the log goes on after it.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "HandheldRun.h"
#include "tests/e2e/FolderSaves.h"
#include "tests/e2e/RefusedNames.h"
#include "tests/e2e/ReplacedSavesPeers.h"
#include "tests/netgame/TinyHttpServer.h"

namespace {

namespace fs = std::filesystem;

// Runs the frame game under a file-size limit: the program inherits it, and
// the signal's default action with it.
ProgramResult RunUnderFileSizeLimit(HandheldRun& run, rlim_t bytes) {
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit limit = previous;
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
  ProgramResult result = run.Run(FRAME_GAME, "");
  setrlimit(RLIMIT_FSIZE, &previous);
  return result;
}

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

// Two host files whose names differ only in case: a copy onto one of them
// replaces the one the device's lookup picks and leaves the other alone. In
// a folder as deep as device paths reach, a sprite save makes a new file of
// a 259-unit path and a line file's change replaces one, and the other line
// file opens after it.
TEST(HandheldWrites, CopiesOntoCaseSiblingsAndSavesInTheDeepestFolders) {
  HandheldRun run;
  const std::string root = run.Root();
  // A separator, the folder, a separator and a name of 8 units: 259.
  const std::string deep(259 - 1 - 1 - 8, 'd');
  fs::create_directories(root + "/" + deep);
  std::ofstream(root + "/a.txt") << "copied";
  std::ofstream(root + "/b.txt") << "lower";
  std::ofstream(root + "/B.TXT") << "upper";
  std::ofstream(root + "/other.txt") << "other\r\n";
  std::ofstream(root + "/" + deep + "/line.txt") << "old\r\n";
  run.Program().SetEnv("CORVANE_FRAME_MODE", "writes");
  run.Program().SetEnv("CORVANE_COPY_TO", "\\b.txt");
  run.Program().SetEnv("CORVANE_SAVE_TO", "\\" + deep + "\\shot.bmp");
  run.Program().SetEnv("CORVANE_LINE_TO", "\\" + deep + "\\line.txt");
  const ProgramResult result = run.Run(FRAME_GAME, "");
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 0);

  // The copy answers 0, the save 1, the other line file reads.
  const std::vector<std::string> lines = run.LogLines();
  const std::vector<std::string> expected = {"0/100", "100/100", "other", "__EndProgram"};
  EXPECT_NE(std::search(lines.begin(), lines.end(), expected.begin(), expected.end()), lines.end())
      << run.ErrorLog();
  EXPECT_EQ(ReadFileBytes(root + "/b.txt"), "copied");
  EXPECT_EQ(ReadFileBytes(root + "/B.TXT"), "upper");
  EXPECT_EQ(ReadFileBytes(root + "/" + deep + "/shot.bmp").substr(0, 2), "BM");
  EXPECT_EQ(ReadFileBytes(root + "/" + deep + "/line.txt"), "changed\r\n");
  for (const auto& entry : fs::recursive_directory_iterator(root))
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path() << " left behind";
}

// A copy that would pass the process's file-size limit fails like any other
// refused write: it answers -1, names its target in the log and leaves no
// file, and the program goes on to its end instead of being killed by the
// signal the system sends at the limit.
TEST(HandheldWrites, ACopyPastTheFileSizeLimitFailsAndTheProgramGoesOn) {
  constexpr rlim_t kLimit = 1 << 20;
  HandheldRun run;
  const std::string root = run.Root();
  std::ofstream(root + "/a.txt") << std::string(kLimit + 1, 'b');
  std::ofstream(root + "/other.txt") << "other\r\n";
  std::ofstream(root + "/line.txt") << "old\r\n";
  run.Program().SetEnv("CORVANE_FRAME_MODE", "writes");
  run.Program().SetEnv("CORVANE_COPY_TO", "\\big.txt");
  run.Program().SetEnv("CORVANE_SAVE_TO", "\\shot.bmp");
  run.Program().SetEnv("CORVANE_LINE_TO", "\\line.txt");
  const ProgramResult result = RunUnderFileSizeLimit(run, kLimit);
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 0);

  const std::vector<std::string> lines = run.LogLines();
  const std::vector<std::string> expected = {"-100/100", "100/100", "other", "__EndProgram"};
  EXPECT_NE(std::search(lines.begin(), lines.end(), expected.begin(), expected.end()), lines.end())
      << run.ErrorLog();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "# write failed: \\big.txt"), lines.end()) << run.ErrorLog();
  EXPECT_FALSE(fs::exists(root + "/big.txt"));
  EXPECT_EQ(ReadFileBytes(root + "/line.txt"), "changed\r\n");
  for (const auto& entry : fs::recursive_directory_iterator(root))
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path() << " left behind";
}

// The save-slot screen of FolderSaves.h, as the handheld plays it in the
// program's folder on the device. A `data` folder at the device's root
// holds a decoy, which a relative folder must not reach.
TEST(HandheldWrites, SavesReachTheFilesNamedWhateverFolderIsCurrent) {
  HandheldRun run;
  const std::string game = run.Root() + "/Program Files/Pondle";
  for (const auto& [name, bytes] : kFolderSavesFiles) {
    fs::create_directories(fs::path(game + "/" + name).parent_path());
    std::ofstream(game + "/" + name, std::ios::binary) << bytes;
  }
  fs::create_directories(run.Root() + "/data");
  std::ofstream(run.Root() + "/data/b.txt") << "decoy\r\n";
  run.Program().SetEnv("CORVANE_FRAME_MODE", "folder-saves");
  const ProgramResult result = RunUnderFileSizeLimit(run, kFolderSavesFileSizeLimit);
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 0);

  const std::vector<std::string> lines = run.LogLines();
  EXPECT_NE(std::search(lines.begin(), lines.end(), kFolderSavesLog.begin(), kFolderSavesLog.end()), lines.end())
      << run.ErrorLog();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "# write failed: big.txt"), 1) << run.ErrorLog();
  auto expected = kFolderSavesResults;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesUnder(game), expected);
  EXPECT_EQ(ReadFileBytes(run.Root() + "/data/b.txt"), "decoy\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(run.Root() + "/data"), {}), 1) << "nothing saved beside the decoy";
}

// Downloads and a copy over the files the game holds as a line file and as
// its INI file, as the handheld plays them (ReplacedSaves.h).
TEST(HandheldWrites, ReplacedFilesAreReadAgainAndNotWrittenOver) {
  HandheldRun run;
  const std::string game = run.Root() + "/Program Files/Pondle";
  fs::create_directories(game);
  ReplacedSavesPeers peers(game, REPLACED_SAVES_PORT);
  ASSERT_TRUE(peers.Listening());
  run.Program().SetEnv("CORVANE_FRAME_MODE", "replaced-saves");
  run.Program().SetEnv("CORVANE_DOWNLOAD_PORT", std::to_string(REPLACED_SAVES_PORT));
  const ProgramResult result = run.Run(FRAME_GAME, "");
  peers.Finish();
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 0);

  const std::vector<std::string> lines = run.LogLines();
  EXPECT_NE(std::search(lines.begin(), lines.end(), kReplacedSavesLog.begin(), kReplacedSavesLog.end()), lines.end())
      << run.ErrorLog();
  EXPECT_EQ(run.ErrorLog().find("# "), std::string::npos) << run.ErrorLog();
  auto expected = kReplacedSavesResults;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesUnder(game), expected);
}

// A name too long for a device path from the program's folder is refused
// when the game gives it, and does not reach the root's file of that name,
// which it would fit, once the root is current.
TEST(HandheldWrites, NamesTooLongForADevicePathAreRefused) {
  HandheldRun run;
  const std::string game = run.Root() + "/Program Files/Pondle";
  fs::create_directories(game);
  // "\Program Files\Pondle\" takes 22 units; from the root the names fit.
  const std::string name(240, 'n');
  const std::vector<std::pair<std::string, std::string>> files = {
      {name + ".ini", "[slot]\r\nlast=1\r\n"}, {name + ".txt", "slot=1\r\n"}, {"other.txt", "other\r\n"}};
  for (const auto& [file, bytes] : files) std::ofstream(run.Root() + "/" + file, std::ios::binary) << bytes;
  run.Program().SetEnv("CORVANE_FRAME_MODE", "refused-names");
  run.Program().SetEnv("CORVANE_LONG_NAME", name);
  const ProgramResult result = run.Run(FRAME_GAME, "");
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 0);

  const std::vector<std::string> lines = run.LogLines();
  const std::vector<std::string> expected = RefusedNamesLog(name + ".txt", name + ".ini");
  EXPECT_NE(std::search(lines.begin(), lines.end(), expected.begin(), expected.end()), lines.end()) << run.ErrorLog();
  for (const auto& [file, bytes] : files) EXPECT_EQ(ReadFileBytes(run.Root() + "/" + file), bytes) << file;
  EXPECT_TRUE(fs::is_empty(game));
}

}  // namespace
