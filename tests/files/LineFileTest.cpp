#include "runtime/files/LineFileCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "runtime/core/ErrorLog.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/files/FileCommands.h"
#include "runtime/files/MediaResolvers.h"
#include "tests/files/FileSizeLimit.h"
#include "tests/files/FullDisk.h"
#include "tests/files/PrivateDirectory.h"
#include "tests/files/TestPack.h"

namespace {

class LineFileTest : public PrivateDirectoryTest {
 protected:
  void SetUp() override {
    PrivateDirectoryTest::SetUp();
    ClearRuntimeError();
  }
  void TearDown() override {
    FlushLineFile();
    PrivateDirectoryTest::TearDown();
  }
  static std::string Get(const char* file, Number index) {
    StringValue result;
    return LineGetText(file, index, result).CStr();
  }
  static int ErrorCode() { return static_cast<int>(gRuntimeErrorState.errorCode); }
};

TEST_F(LineFileTest, PutCreatesTheFileWithCrLfLines) {
  LinePutText("new.txt", 5, "hello");
  EXPECT_EQ(ErrorCode(), kErrorLoadFailed);  // not found, yet the put is kept
  EXPECT_FALSE(Exists("new.txt"));
  WriteFile("other.txt", "x\n");
  EXPECT_EQ(Get("other.txt", 0), "x");
  EXPECT_EQ(ReadFile("new.txt"), "\r\n\r\n\r\n\r\n\r\nhello\r\n");
}

TEST_F(LineFileTest, WritesBackOnlyAfterAPut) {
  WriteFile("three.txt", "a\nb\nc\n");
  WriteFile("other.txt", "");
  EXPECT_EQ(Get("three.txt", 1), "b");
  EXPECT_EQ(Get("other.txt", 0), "NO_DATA");
  EXPECT_EQ(ReadFile("three.txt"), "a\nb\nc\n");
  LinePutText("three.txt", 1, "B");
  FlushLineFile();
  EXPECT_EQ(ReadFile("three.txt"), "a\r\nB\r\nc\r\n");
}

TEST_F(LineFileTest, GetsTextNumbersAndTheFailureTexts) {
  WriteFile("two.txt", "12.5\t\r\n\r\n");
  struct Case {
    const char* file;
    Number index;
    const char* text;
    int error;
  };
  const Case cases[] = {
      {"two.txt", 0, "12.5", 0},         {"two.txt", 0.9, "12.5", 0},      {"two.txt", 1, "NO_DATA", 0},
      {"two.txt", 2, "NO_DATA", 0},      {"two.txt", 255, "NO_DATA", 0},   {"two.txt", 256, "NO_DATA", 7},
      {"two.txt", -1, "NO_DATA", 7},     {"missing.txt", 0, "NO_FILE", 3},
  };
  for (const Case& c : cases) {
    FlushLineFile();
    ClearRuntimeError();
    EXPECT_EQ(Get(c.file, c.index), c.text) << c.file << " " << c.index;
    EXPECT_EQ(ErrorCode(), c.error) << c.file << " " << c.index;
  }
  Number number = -1;
  EXPECT_EQ(LineGetNumber("two.txt", 0, number), Number(12.5));
  EXPECT_EQ(number, Number(12.5));
  EXPECT_EQ(LineGetNumber("two.txt", 1, number), 0);
  EXPECT_EQ(LineGetNumber("missing.txt", 0, number), 0);
}

// Bytes 128..255 are text (an accented letter in UTF-8 or Latin-1), never
// control bytes: a saved name reads back whole, from the cache and from the
// file written back; control bytes after them still go.
TEST_F(LineFileTest, TextEndingInBytesAbove127ReadsBackWhole) {
  const char* const texts[] = {"Jos\xc3\xa9", "caf\xe9", "\xff", "\x80\x7f"};
  for (int i = 0; i < 4; ++i) LinePutText("names.txt", i, texts[i]);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Get("names.txt", i), texts[i]) << i;
  FlushLineFile();
  WriteFile("names.txt", ReadFile("names.txt") + "caf\xe9\t\n");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Get("names.txt", i), texts[i]) << i;
  EXPECT_EQ(Get("names.txt", 4), "caf\xe9");
}

TEST_F(LineFileTest, StatusesOfTheRawCommands) {
  StringValue result;
  EXPECT_EQ(LineGet("missing.txt", 0, result), 3);
  EXPECT_EQ(LineGet("missing.txt", 300, result), 7);
  EXPECT_EQ(LinePut("out.txt", 256, "x"), 7);
  EXPECT_EQ(LinePut("out.txt", 0, "x"), 0);
  LinePutNumber("out.txt", 1, 7);
  FlushLineFile();
  EXPECT_EQ(ReadFile("out.txt"), "x\r\n7\r\n");
}

TEST_F(LineFileTest, LongLinesAndManyLines) {
  std::string lines;
  lines += std::string(1500, 'L') + "\n";
  for (int i = 0; i < 300; ++i) lines += std::to_string(i) + "\n";
  WriteFile("long.txt", lines);
  EXPECT_EQ(Get("long.txt", 0), std::string(1023, 'L'));
  EXPECT_EQ(Get("long.txt", 1), std::string(477, 'L'));
  EXPECT_EQ(Get("long.txt", 255), "253");
  // A put longer than a slot is cut to 1023 bytes; only 256 lines go back.
  LinePutText("long.txt", 2, std::string(2000, 'p').c_str());
  EXPECT_EQ(Get("long.txt", 2), std::string(1023, 'p'));
  FlushLineFile();
  std::string expected = std::string(1023, 'L') + "\r\n" + std::string(477, 'L') + "\r\n" + std::string(1023, 'p') + "\r\n";
  for (int i = 1; i <= 253; ++i) expected += std::to_string(i) + "\r\n";
  EXPECT_EQ(ReadFile("long.txt"), expected);
}

TEST_F(LineFileTest, CacheKeysOnTheNameAsWritten) {
  WriteFile("data.txt", "one\n");
  LinePutText("data.txt", 0, "two");
  // Another spelling switches the cache: the put is written back first and
  // the same disk file is read again.
  EXPECT_EQ(Get("DATA.TXT", 0), "two");
  EXPECT_EQ(ReadFile("data.txt"), "two\r\n");
}

TEST_F(LineFileTest, ReadsFromAPackAndWritesBesideIt) {
  WriteFile("media.pak", BuildPack({{"scores.txt", "10\r\n20\r\n"}}, true).bytes);
  SetMediaPackFiles("media.pak", "");
  EXPECT_EQ(Get("scores.txt", 1), "20");
  LinePutText("scores.txt", 1, "25");
  FlushLineFile();
  SetMediaPackFiles("", "");
  EXPECT_EQ(ReadFile("scores.txt"), "10\r\n25\r\n");
}

// 40 lines of 500 bytes ended by CR LF: 20,080 bytes, so that a write-back
// stopped at 16 KiB would cut a line.
std::string FortyLines(char fill) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += std::to_string(i) + std::string(500 - 2 - std::to_string(i).size(), fill) + "\r\n";
  return text;
}

// A write-back that runs out of room, at a switch to another file or at the
// end, leaves the old file byte for byte and no new file beside it; the
// cache keeps the changes, and the next write-back with room writes them.
TEST_F(LineFileTest, AWriteBackOutOfRoomLeavesTheOldFileWhole) {
  const std::string old = FortyLines('o'), changed = FortyLines('n');
  for (const bool atEnd : {false, true}) {
    WriteFile("save.txt", old);
    WriteFile("other.txt", "x\n");
    DeleteErrorLog();
    StringValue line;
    for (int i = 0; i < 40; ++i) LinePutText("save.txt", i, changed.substr(i * 500, 498).c_str());
    {
      FullDisk full(16384);
      ClearRuntimeError();
      if (atEnd) {
        FlushLineFile();
      } else {
        EXPECT_EQ(LineGet("other.txt", 0, line), 3) << "the other file is not opened";
        EXPECT_STREQ(line.CStr(), "NO_FILE");
        EXPECT_EQ(ErrorCode(), kErrorLoadFailed);
        EXPECT_EQ(LinePut("other.txt", 0, "y"), 3) << "nor written into the cached one";
      }
    }
    EXPECT_EQ(ReadFile("save.txt"), old) << atEnd;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 3) << "save, other and the log";
    const std::string failure = "# write failed: save.txt\r\n";
    EXPECT_EQ(ReadFile(ErrorLogPath()), atEnd ? failure : failure + failure) << "one entry a try";
    EXPECT_EQ(Get("save.txt", 39), changed.substr(39 * 500, 498)) << "the changes are still cached";
    EXPECT_EQ(Get("other.txt", 0), "x");
    EXPECT_EQ(ReadFile("save.txt"), changed) << atEnd;
  }
}

// A changed file whose name can get no new file (a folder took it, its
// folder is missing) is given up at the next switch, with one log entry and
// error 3: the named file still opens, and the cache goes on writing other
// files back for the rest of the run.
TEST_F(LineFileTest, ChangesNoTryCanSaveDoNotHoldOtherFilesBack) {
  std::filesystem::create_directory("taken.txt");
  for (const char* name : {"taken.txt", "missing/x.txt"}) {
    WriteFile("other.txt", "x\n");
    DeleteErrorLog();
    LinePutText(name, 0, "lost");
    ClearRuntimeError();
    EXPECT_EQ(Get("other.txt", 0), "x") << name;
    EXPECT_EQ(ErrorCode(), kErrorLoadFailed) << name;
    LinePutText("other.txt", 1, "y");
    FlushLineFile();
    EXPECT_EQ(ReadFile("other.txt"), "x\r\ny\r\n") << name;
    EXPECT_EQ(ReadFile(ErrorLogPath()), std::string("# write failed: ") + name + "\r\n");
    EXPECT_EQ(Get(name, 0), "NO_FILE") << "the changes are gone";
  }
  EXPECT_TRUE(std::filesystem::is_empty("taken.txt"));
}

// A write-back past the process's file-size limit can never pass: at the
// switch to another file the changes are given up with one log entry and
// error 3, the old file stays whole, and the other files read and write
// for the rest of the run.
TEST_F(LineFileTest, AWriteBackPastTheFileSizeLimitIsGivenUp) {
  const std::string old = FortyLines('o'), changed = FortyLines('n');
  WriteFile("save.txt", old);
  WriteFile("other.txt", "x\n");
  DeleteErrorLog();
  for (int i = 0; i < 40; ++i) LinePutText("save.txt", i, changed.substr(i * 500, 498).c_str());
  {
    FileSizeLimit limit(16384);
    ClearRuntimeError();
    EXPECT_EQ(Get("other.txt", 0), "x");
    EXPECT_EQ(ErrorCode(), kErrorLoadFailed);
    LinePutText("new.txt", 0, "new");
    EXPECT_EQ(Get("other.txt", 0), "x");
  }
  FlushLineFile();
  EXPECT_EQ(ReadFile("save.txt"), old);
  EXPECT_EQ(ReadFile("new.txt"), "new\r\n");
  EXPECT_EQ(ReadFile(ErrorLogPath()), "# write failed: save.txt\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 4) << "save, other, new and the log";
}

// A file is known by the path its name reached when it was named: its
// changes go there after a change of folder, and another name that reaches
// the same path from the new folder is the same cached file.
TEST_F(LineFileTest, ChangesFollowTheFolderTheFileWasNamedIn) {
  std::filesystem::create_directory("saves");
  WriteFile("probe.txt", "old\n");
  WriteFile("saves/slot.txt", "one\n");
  LinePutText("probe.txt", 0, "changed");
  ASSERT_EQ(chdir("saves"), 0);
  EXPECT_EQ(Get("slot.txt", 0), "one");
  EXPECT_EQ(ReadFile("../probe.txt"), "changed\r\n");
  EXPECT_FALSE(Exists("probe.txt"));

  LinePutText("slot.txt", 0, "two");
  ASSERT_EQ(chdir(".."), 0);
  ClearRuntimeError();
  EXPECT_EQ(Get("saves/slot.txt", 0), "two") << "the same file, still cached";
  EXPECT_EQ(ReadFile("saves/slot.txt"), "one\n") << "not yet written back";
  EXPECT_EQ(Get("./saves/slot.txt", 0), "two");
  EXPECT_EQ(ErrorCode(), 0);
  FlushLineFile();
  EXPECT_EQ(ReadFile("saves/slot.txt"), "two\r\n");
  EXPECT_FALSE(Exists("slot.txt"));
}

// Names as long as the file system allows, in the working folder and in a
// subfolder, are written back like short ones, leaving nothing beside them.
TEST_F(LineFileTest, NamesOfEveryLegalLengthAreWrittenBack) {
  std::filesystem::create_directory("sub");
  WriteFile("other.txt", "x\n");
  for (const size_t length : {250u, 255u}) {
    for (const std::string folder : {"", "sub/"}) {
      const std::string name = folder + std::string(length - 4, 'n') + ".txt";
      LinePutText(name.c_str(), 1, "kept");
      EXPECT_EQ(Get("other.txt", 0), "x") << name;
      EXPECT_EQ(ReadFile(name), "\r\nkept\r\n") << length << folder;
      std::filesystem::remove(name);
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty("sub"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2) << "sub and other";
}

// A copy over the cached file, read or changed: a change goes back first,
// the next get reads the copy, and nothing is written over it later; a
// copy over another name leaves the cache alone.
TEST_F(LineFileTest, ACopyOverTheCachedFileIsReadAgainAndKept) {
  WriteFile("new.txt", "copied\n");
  for (const bool changed : {false, true}) {
    WriteFile("lvl.txt", "first\n");
    EXPECT_EQ(Get("lvl.txt", 0), "first");
    if (changed) LinePutText("lvl.txt", 1, "put");
    EXPECT_EQ(CopyFileCommand("new.txt", "./lvl.txt"), 0);
    EXPECT_EQ(Get("lvl.txt", 0), "copied") << changed;
    EXPECT_EQ(Get("lvl.txt", 1), "NO_DATA") << changed;
    FlushLineFile();
    EXPECT_EQ(ReadFile("lvl.txt"), "copied\n") << changed;
  }
  LinePutText("lvl.txt", 0, "mine");
  EXPECT_EQ(CopyFileCommand("new.txt", "other.txt"), 0);
  FlushLineFile();
  EXPECT_EQ(ReadFile("lvl.txt"), "mine\r\n");
  EXPECT_EQ(ErrorCode(), 0);
}

// A name that reaches no full path (longer than a path may be, or given in
// a deleted folder) is refused with error 3 and one log line: the put is
// not kept, the get finds no file, and the file cached before stays cached.
TEST_F(LineFileTest, NamesThatReachNoFullPathAreRefused) {
  const std::string tooLong(4096, 'n');
  for (const bool deletedFolder : {false, true}) {
    const std::string name = deletedFolder ? "config.txt" : tooLong;
    LinePutText("keep.txt", 0, "mine");
    if (deletedFolder) {
      std::filesystem::create_directory("gone");
      ASSERT_EQ(chdir("gone"), 0);
      std::filesystem::remove(dir_ + "/gone");
    }
    DeleteErrorLog();
    ClearRuntimeError();
    LinePutText(name.c_str(), 0, "lost");
    EXPECT_EQ(ErrorCode(), 3) << deletedFolder;
    EXPECT_EQ(Get(name.c_str(), 0), "NO_FILE") << deletedFolder;
    const std::string refused = "# path refused: " + name + "\r\n";
    EXPECT_EQ(ReadFile(ErrorLogPath()), refused + refused) << deletedFolder;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    FlushLineFile();
    EXPECT_EQ(ReadFile("keep.txt"), "mine\r\n") << deletedFolder;
    EXPECT_FALSE(Exists("config.txt"));
  }
}

TEST_F(LineFileTest, ExitHandlerWritesTheCacheBack) {
  EXPECT_EXIT(
      {
        ConstructLineFileCache();
        LinePutText("atexit.txt", 1, "bye");
        exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFile("atexit.txt"), "\r\nbye\r\n");
}

}  // namespace
