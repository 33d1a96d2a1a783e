#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "runtime/core/ErrorLog.h"
#include "runtime/files/FileCommands.h"
#include "runtime/files/IniStore.h"
#include "runtime/files/LineFileCache.h"
#include "runtime/files/OpenFileNoCase.h"
#include "runtime/files/ReadLine.h"
#include "runtime/files/WholeFileWrite.h"
#include "runtime/files/WildcardMatch.h"
#include "tests/HangGuard.h"
#include "tests/files/PrivateDirectory.h"

namespace {

using FileCommandsTest = PrivateDirectoryTest;

std::string ReadAllAndClose(FILE* file) {
  std::string text;
  for (int c; (c = fgetc(file)) != EOF;) text += static_cast<char>(c);
  fclose(file);
  return text;
}

TEST_F(FileCommandsTest, OpenFileNoCaseMatchesOnlyTheLastComponent) {
  std::filesystem::create_directories("Media");
  std::filesystem::create_directories("data");
  WriteFile("Media/frog.bmp", "media frog");
  WriteFile("data/map.txt", "map");
  WriteFile("frog.bmp", "bare frog");
  struct Case {
    const char* path;
    const char* contents;  // null: nothing opens
  };
  const Case cases[] = {
      {"Media/frog.bmp", "media frog"}, {"Media/FROG.bmp", "media frog"}, {"./data/Map.txt", "map"},
      {"frog.BMP", "bare frog"},         {"FROG.bmp", "bare frog"},        {"toad.bmp", nullptr},
      {"Media/toad.bmp", nullptr},
  };
  for (const Case& c : cases) {
    FILE* file = OpenFileNoCase(c.path, "rb");
    if (c.contents == nullptr) {
      EXPECT_EQ(file, nullptr) << c.path;
    } else {
      ASSERT_NE(file, nullptr) << c.path;
      EXPECT_EQ(ReadAllAndClose(file), c.contents) << c.path;
    }
  }
}

TEST_F(FileCommandsTest, OpenFileNoCaseReportsAnUnreadableDirectory) {
  std::filesystem::create_directories("Media");
  WriteFile("Media/frog.bmp", "x");
  testing::internal::CaptureStdout();
  FILE* file = OpenFileNoCase("media/frog.bmp", "rb");
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(printed, "cannot read directory media - watch case sensitivity for directory names!\n");
}

// Only plain files are read: a pipe without a writer, an endless device and
// a folder, each also through a link or another case of its name, give no
// file at once. The line file and the INI store, which read to the end,
// then see a file that is not there.
TEST_F(FileCommandsTest, ReadersOpenOnlyPlainFiles) {
  HangGuard guard;
  ASSERT_EQ(mkfifo("pipe.txt", 0600), 0);
  std::filesystem::create_symlink("pipe.txt", "pipelink.txt");
  std::filesystem::create_symlink("/dev/zero", "zero.txt");
  std::filesystem::create_directory("folder.txt");
  for (const char* name : {"pipe.txt", "PIPE.TXT", "pipelink.txt", "zero.txt", "Zero.txt", "folder.txt"}) {
    guard.Step(name);
    EXPECT_EQ(OpenFileNoCase(name, "rb"), nullptr) << name;
    EXPECT_EQ(OpenFileNoCase(name, "r+b"), nullptr) << name;
    EXPECT_EQ(FileExists(name), 0) << name;
    StringValue line;
    EXPECT_EQ(LineGet(name, 0, line), 3) << name;
    EXPECT_STREQ(line.CStr(), "NO_FILE");
    OpenIniFile(name);
    EXPECT_STREQ(ReadIniValue("a", "b").CStr(), "NO_DATA") << name;
  }
  FlushLineFile();
  EXPECT_EQ(std::filesystem::status("pipe.txt").type(), std::filesystem::file_type::fifo);
}

TEST_F(FileCommandsTest, ReadLineRemovesLineEndsAndSplitsLongLines) {
  struct Case {
    std::string contents;
    int size;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"ab\r\nc", 1024, {"ab", "c"}},
      {"x\ny\n", 1024, {"x", "y"}},
      {"\n\r\nz", 1024, {"", "", "z"}},
      {"a\rb\n", 1024, {"a\rb"}},
      {std::string(3000, 'q') + "\r\n", 1024,
       {std::string(1023, 'q'), std::string(1023, 'q'), std::string(954, 'q')}},
  };
  for (const Case& c : cases) {
    WriteFile("lines.txt", c.contents);
    FILE* file = fopen("lines.txt", "rb");
    ASSERT_NE(file, nullptr);
    char buffer[1024];
    std::vector<std::string> lines;
    while (ReadLine(file, buffer, c.size)) lines.emplace_back(buffer);
    fclose(file);
    EXPECT_EQ(lines, c.lines) << c.contents.substr(0, 20);
  }
  char buffer[8];
  EXPECT_FALSE(ReadLine(nullptr, buffer, sizeof buffer));
}

TEST(WildcardMatchTest, Patterns) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.bmp", "Frog.BMP", true}, {"a?c", "abc", true},      {"a?c", "a.c", false},
      {"?", "", false},            {"*", "anything", true},   {"*", "", true},
      {"*.*", "a.b", true},        {"*.*", "ab", false},      {"A*", "apple", true},
      {"a*bc", "abxbc", true},     {"a*b*c", "axbyc", true},  {"**x", "x", true},
      {"ab", "abc", false},        {"abc", "ab", false},      {"*.txt", "notes.txt.bak", false},
  };
  for (const Case& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST_F(FileCommandsTest, CopyFileCopiesEveryBlockAndRefusesItself) {
  std::string bytes;
  for (int i = 0; i < 10000; ++i) bytes += static_cast<char>(i * 7);
  WriteFile("source.bin", bytes);
  EXPECT_EQ(CopyFileCommand("source.bin", "target.bin"), 0);
  EXPECT_EQ(ReadFile("target.bin"), bytes);
  EXPECT_EQ(CopyFileCommand("SOURCE.BIN", "copy2.bin"), 0);
  EXPECT_EQ(ReadFile("copy2.bin"), bytes);

  // Onto itself, also through another spelling or a link: refused, intact.
  std::filesystem::create_symlink("source.bin", "link.bin");
  EXPECT_EQ(CopyFileCommand("source.bin", "source.bin"), -1);
  EXPECT_EQ(CopyFileCommand("Source.bin", "source.bin"), -1);
  EXPECT_EQ(CopyFileCommand("source.bin", "link.bin"), -1);
  EXPECT_EQ(ReadFile("source.bin"), bytes);

  EXPECT_EQ(CopyFileCommand("missing.bin", "new.bin"), -1);
  EXPECT_FALSE(Exists("new.bin"));
  EXPECT_EQ(CopyFileCommand("source.bin", "no/such/dir.bin"), -1);
}

// Every copy that fails leaves exactly one log entry: a source that does
// not open as a failed load, a target refused or not written as a failed
// write, each named as the game gave it.
TEST_F(FileCommandsTest, EveryFailedCopyLeavesOneLogEntry) {
  WriteFile("source.bin", "bytes");
  std::filesystem::create_symlink("source.bin", "link.bin");
  const struct {
    const char* source;
    const char* target;
    const char* entry;
  } cases[] = {
      {"missing.bin", "new.bin", "# load failed: missing.bin"},
      {"source.bin", "source.bin", "# write failed: source.bin"},
      {"source.bin", "SOURCE.BIN", "# write failed: SOURCE.BIN"},
      {"source.bin", "link.bin", "# write failed: link.bin"},
      {"source.bin", "no/such/dir.bin", "# write failed: no/such/dir.bin"},
  };
  for (const auto& c : cases) {
    DeleteErrorLog();
    EXPECT_EQ(CopyFileCommand(c.source, c.target), -1) << c.target;
    EXPECT_EQ(ReadFile(ErrorLogPath()), std::string(c.entry) + "\r\n") << c.target;
  }
}

// A write onto a name that exists only under another case goes to that
// entry: copying a file onto its own name in another case would replace the
// source with itself. The copy is refused and the source not even rewritten.
TEST_F(FileCommandsTest, CopyFileRefusesTheSourceReachedThroughAnotherCase) {
  const std::string bytes = "precious data\n";
  std::filesystem::create_directory("dir");
  WriteFile("dir/data.txt", bytes);
  struct stat before {};
  ASSERT_EQ(stat("dir/data.txt", &before), 0);
  for (const char* target : {"dir/DATA.TXT", "dir/Data.txt"})
    EXPECT_EQ(CopyFileCommand("dir/data.txt", target), -1) << target;
  struct stat after {};
  ASSERT_EQ(stat("dir/data.txt", &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the source was replaced";
  EXPECT_EQ(ReadFile("dir/data.txt"), bytes);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("dir"), std::filesystem::directory_iterator()), 1);
}

// The new file has the permissions the target ends with from the moment it
// is made, so the new content is never readable by more than the old file
// let read: the old file's mode (also one the umask would have cut), or
// what a plain create gives.
TEST_F(FileCommandsTest, NewContentIsMadeWithTheTargetsPermissions) {
  const ScopedSetting mask([previous = umask(022)] { umask(previous); });
  WriteFile("private.txt", "old");
  WriteFile("shared.txt", "old");
  chmod("private.txt", 0600);
  chmod("shared.txt", 0664);
  for (const auto& [name, mode] : {std::pair{"private.txt", 0600}, {"shared.txt", 0664}, {"fresh.txt", 0644}}) {
    WholeFileWrite write(name);
    ASSERT_NE(write.File(), nullptr) << name;
    int newFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      if (entry.path().filename().string().rfind(".part", 0) != 0) continue;
      ++newFiles;
      struct stat info {};
      ASSERT_EQ(stat(entry.path().c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 07777, static_cast<mode_t>(mode)) << name << " while written";
    }
    EXPECT_EQ(newFiles, 1) << name;
    ASSERT_TRUE(write.Finish(true));
    struct stat info {};
    ASSERT_EQ(stat(name, &info), 0);
    EXPECT_EQ(info.st_mode & 07777, static_cast<mode_t>(mode)) << name;
  }
}

// A writer who may not give the new file the old one's group must not let
// its own group read what only the old group could: that group gets the
// others' bits. Run in a child that drops from the superuser to "nobody".
TEST_F(FileCommandsTest, NewContentGivesAGroupItCouldNotKeepOnlyTheOthersBits) {
  const passwd* user = getpwnam("nobody");
  if (geteuid() != 0 || user == nullptr || user->pw_uid == 0 || user->pw_gid == 0)
    GTEST_SKIP() << "needs the superuser and a user \"nobody\" outside group 0";
  ASSERT_EQ(chown(dir_.c_str(), user->pw_uid, user->pw_gid), 0);
  WriteFile("kept.txt", "old");
  ASSERT_EQ(chown("kept.txt", user->pw_uid, 0), 0);
  ASSERT_EQ(chmod("kept.txt", 0640), 0);
  EXPECT_EXIT(
      {
        if (setgroups(0, nullptr) != 0 || setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0) _exit(100);
        WholeFileWrite write("kept.txt");
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
          struct stat info {};
          if (entry.path().filename().string().rfind(".part", 0) == 0 && stat(entry.path().c_str(), &info) == 0)
            _exit(static_cast<int>(info.st_mode & 0777) >> 3);
        }
        _exit(101);
      },
      ::testing::ExitedWithCode(0600 >> 3), "");
}

// A block that cannot be written (the file size limit stops the second
// one) fails the copy: an old target keeps its bytes, a new one is not
// made, nothing is left beside them, and the error log names each target.
TEST_F(FileCommandsTest, FailedCopyLeavesTheTargetAsItWas) {
  WriteFile("source.bin", std::string(10000, 's'));
  WriteFile("old.bin", "old");
  for (const char* target : {"new.bin", "old.bin"}) {
    EXPECT_EXIT(
        {
          signal(SIGXFSZ, SIG_IGN);
          rlimit limit;
          getrlimit(RLIMIT_FSIZE, &limit);
          limit.rlim_cur = 4096;
          if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
          _exit(CopyFileCommand("source.bin", target) == -1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << target;
  }
  EXPECT_FALSE(Exists("new.bin"));
  EXPECT_EQ(ReadFile("old.bin"), "old");
  EXPECT_EQ(ReadFile("source.bin"), std::string(10000, 's'));
  EXPECT_EQ(ReadFile(ErrorLogPath()), "# write failed: new.bin\r\n# write failed: old.bin\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 3) << "source, old and the log";
}

// A copy onto a pipe fails and leaves it a pipe, not a file of that name.
TEST_F(FileCommandsTest, ACopyNeverTurnsAPipeIntoAFile) {
  WriteFile("source.bin", "new");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  EXPECT_EQ(CopyFileCommand("source.bin", "pipe"), -1);
  EXPECT_TRUE(std::filesystem::is_fifo("pipe"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 3) << "source, pipe and the log";
}

TEST_F(FileCommandsTest, ExistsAndRemove) {
  WriteFile("Here.txt", "x");
  EXPECT_EQ(FileExists("here.TXT"), 1);
  EXPECT_EQ(FileExists("gone.txt"), 0);
  EXPECT_EQ(RemoveFileCommand("Here.txt"), 0);
  EXPECT_EQ(RemoveFileCommand("Here.txt"), -1);
  EXPECT_EQ(FileExists("Here.txt"), 0);
}

TEST(BackslashToSlashTest, TurnsEveryBackslash) {
  StringValue path("a\\b\\\\c");
  EXPECT_EQ(BackslashToSlash(path), 6);
  EXPECT_STREQ(path.CStr(), "a/b//c");
}

}  // namespace
