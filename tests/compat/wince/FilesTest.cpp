/*
 * Runs the device's file calls against a real host folder that each test rebuilds under the
 * temporary directory. The fixture creates "My Documents/Saves/Level1.TXT" holding "hello" and
 * points the device's root at that folder. Tests then call the device functions with device paths
 * and check the results on the host with stat, streams and mode bits. Profile lines such as
 * write-limit set the device's storage room partway through a test, so a test's call order decides
 * which writes fit.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/HangGuard.h"
#include "compat/wince/TextUnits.h"
#include "tests/compat/wince/DeviceFixture.h"

namespace {

class FilesTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    std::string tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    root = tmp + "/device-root";
    // Wiping the previous test's tree gives every test the same single file; the single quotes
    // keep the space in "My Documents" inside one shell argument.
    std::system(("rm -rf '" + root + "' && mkdir -p '" + root + "/My Documents/Saves'").c_str());
    std::ofstream(root + "/My Documents/Saves/Level1.TXT") << "hello";
    // The root is configured only after the folder exists.
    Profile("root " + root);
  }

  // One ReadFile of up to 64 bytes, kept to the count actually read, so a read at end of file
  // yields "" while still expecting success.
  static std::string Read(HANDLE file) {
    char buffer[64];
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &got, nullptr));
    return std::string(buffer, got);
  }

  std::string root;
};

TEST_F(FilesTest, DevicePathsFindFilesUnderTheRootWithoutRegardToCase) {
  // Leading backslash, forward slashes, and a relative mix of separators, each in a different case
  // from the host name.
  for (const char16_t* path : {u"\\my documents\\SAVES\\level1.txt", u"/My Documents/Saves/Level1.TXT",
                               u"My Documents\\saves/LEVEL1.txt"}) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Read(file), "hello");
    CloseHandle(file);
  }
}

TEST_F(FilesTest, PathsThatClimbOrRunTooLongNameNothing) {
  // One separator plus 259 letters makes 260 characters.
  std::u16string longPath = u"\\" + std::u16string(259, u'a');
  for (const std::u16string& path : {std::u16string(u"\\..\\etc\\passwd"), longPath, std::u16string()})
    EXPECT_EQ(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
}

TEST_F(FilesTest, WrittenFilesKeepTheMatchedFolderAndReadBackAtEnd) {
  HANDLE file = CreateFileW(u"\\MY DOCUMENTS\\new.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD put = 0;
  EXPECT_TRUE(WriteFile(file, "abcdef", 6, &put, nullptr));
  EXPECT_EQ(put, 6u);
  CloseHandle(file);
  struct stat info;
  // The upper-case folder in the device path matched the existing "My Documents", so no second
  // folder was made on the host.
  EXPECT_EQ(stat((root + "/My Documents/new.bin").c_str(), &info), 0);

  file = CreateFileW(u"\\My Documents\\new.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(GetFileSize(file, nullptr), 6u);
  // 6 bytes minus 2 from the end gives position 4.
  EXPECT_EQ(SetFilePointer(file, -2, nullptr, FILE_END), 4u);
  EXPECT_EQ(Read(file), "ef");
  EXPECT_EQ(Read(file), "") << "end of file reads nothing and succeeds";
  EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 6u) << "a failed move keeps the position";
  CloseHandle(file);
  EXPECT_TRUE(DeleteFileW(u"\\my documents\\NEW.BIN"));
  // The first delete removed the file, so the second finds nothing.
  EXPECT_FALSE(DeleteFileW(u"\\my documents\\NEW.BIN"));
}

// A move renames without regard to case and refuses a name that exists; a
// full disk does not stop it, since nothing is written.
// The device holds files and folders: a pipe or a device node in the host
// folder, also reached through a link, opens for no access and without
// waiting for a writer. Attributes tell a folder,
// a file the program may not write, a file, and nothing.
TEST_F(FilesTest, OnlyFilesOpenAndAttributesTellFoldersFromFiles) {
  // Each open below is named to the guard first, so an open that blocks aborts the program with
  // the access and disposition in its message.
  HangGuard guard;
  ASSERT_EQ(mkfifo((root + "/pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", (root + "/zero").c_str()), 0);
  ASSERT_EQ(symlink("pipe", (root + "/pipelink").c_str()), 0);
  for (const char16_t* path : {u"\\pipe", u"\\zero", u"\\PIPELINK", u"\\My Documents"})
    for (const DWORD access : {GENERIC_READ, GENERIC_WRITE})
      for (const DWORD disposition : {OPEN_EXISTING, CREATE_ALWAYS}) {
        guard.Step("CreateFileW " + std::to_string(access) + " " + std::to_string(disposition));
        // Four paths times two accesses times two dispositions make sixteen opens, every one
        // refused.
        EXPECT_EQ(CreateFileW(path, access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr),
                  INVALID_HANDLE_VALUE);
      }
  struct stat info {};
  // Even CREATE_ALWAYS left the pipe itself in place.
  ASSERT_EQ(lstat((root + "/pipe").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));

  EXPECT_EQ(GetFileAttributesW(u"\\my documents\\saves"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesW(u"\\My Documents\\Saves\\LEVEL1.txt"), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributesW(u"\\My Documents\\missing.txt"), INVALID_FILE_ATTRIBUTES);
  // The read-only check is skipped when running as root.
  if (geteuid() != 0) {
    chmod((root + "/My Documents/Saves/Level1.TXT").c_str(), 0444);
    EXPECT_EQ(GetFileAttributesW(u"\\My Documents\\Saves\\Level1.TXT"), FILE_ATTRIBUTE_READONLY);
  }
}

TEST_F(FilesTest, MovesRenameButNeverOverAnExistingFile) {
  std::ofstream(root + "/My Documents/old.txt") << "old";
  Profile("write-limit 0");
  // OLD.TXT matches the existing old.txt without regard to case, so the move is refused and
  // old.txt keeps "old".
  EXPECT_FALSE(MoveFileW(u"\\my documents\\saves\\LEVEL1.txt", u"\\My Documents\\OLD.TXT"));
  EXPECT_FALSE(MoveFileW(u"\\My Documents\\missing.txt", u"\\My Documents\\new.txt"));
  // This succeeds although the write limit is zero.
  ASSERT_TRUE(MoveFileW(u"\\my documents\\saves\\LEVEL1.txt", u"\\MY DOCUMENTS\\moved.txt"));
  std::stringstream moved, old;
  moved << std::ifstream(root + "/My Documents/moved.txt").rdbuf();
  old << std::ifstream(root + "/My Documents/old.txt").rdbuf();
  EXPECT_EQ(moved.str(), "hello");
  EXPECT_EQ(old.str(), "old");
  struct stat info;
  EXPECT_NE(stat((root + "/My Documents/Saves/Level1.TXT").c_str(), &info), 0);
}

TEST_F(FilesTest, FullDiskStoresWhatFitsAndFails) {
  Profile("write-limit 4");
  HANDLE file = CreateFileW(u"\\log.txt", GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
  DWORD put = 0;
  EXPECT_FALSE(WriteFile(file, "abcdef", 6, &put, nullptr));
  EXPECT_EQ(put, 4u);
  CloseHandle(file);
  std::ifstream in(root + "/log.txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "abcd");
}

// The write limit is room on the storage: growing a file takes it, writing
// over a file's own bytes takes none, and deleting or emptying a file (one
// from before the limit too) gives its bytes back; a move neither takes nor
// gives.
TEST_F(FilesTest, RemovedOrEmptiedFilesGiveTheirRoomBack) {
  Profile("write-limit 10");
  auto open = [](const char16_t* path, DWORD disposition) {
    return CreateFileW(path, GENERIC_WRITE, 0, nullptr, disposition, 0, nullptr);
  };
  auto write = [](HANDLE file, const std::string& bytes) {
    DWORD put = 0;
    const bool whole = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    return whole ? std::to_string(put) : "short " + std::to_string(put);
  };
  HANDLE a = open(u"\\a.txt", CREATE_NEW);
  // 11 bytes against 10 of room: 10 stored, none left.
  EXPECT_EQ(write(a, "0123456789x"), "short 10");
  SetFilePointer(a, 2, nullptr, FILE_BEGIN);
  // Positions 2 and 3 already exist, so the write needs no room.
  EXPECT_EQ(write(a, "ab"), "2") << "over the file's own bytes";
  // Position 4 is also inside the file's 10 bytes.
  EXPECT_EQ(write(a, "c"), "1");
  SetFilePointer(a, 0, nullptr, FILE_END);
  // At the end, growth needs room and there is none.
  EXPECT_EQ(write(a, "d"), "short 0");
  CloseHandle(a);
  ASSERT_TRUE(MoveFileW(u"\\a.txt", u"\\b.txt"));
  HANDLE c = open(u"\\c.txt", CREATE_NEW);
  EXPECT_EQ(write(c, "e"), "short 0") << "a move frees nothing";

  ASSERT_TRUE(DeleteFileW(u"\\my documents\\saves\\level1.txt"));  // "hello", from before the limit
  // Deleting the 5-byte "hello" freed 5, so 5 of 6 fit.
  EXPECT_EQ(write(c, "123456"), "short 5");
  ASSERT_TRUE(DeleteFileW(u"\\b.txt"));
  // Deleting the 10-byte b.txt freed 10; c.txt now holds 15 bytes and the room is zero again.
  EXPECT_EQ(write(c, "6789abcdefg"), "short 10");
  CloseHandle(c);
  // CREATE_ALWAYS empties c.txt and returns its 15 bytes.
  CloseHandle(open(u"\\c.txt", CREATE_ALWAYS));
  c = open(u"\\c.txt", TRUNCATE_EXISTING);
  // The file is already empty, so TRUNCATE_EXISTING frees nothing more, and 15 of 17 fit.
  EXPECT_EQ(write(c, "0123456789abcdefg"), "short 15") << "emptied once, counted once";
  CloseHandle(c);
}

// A replace looks the destination's name up once and renames the source
// over the file it finds, leaving the file of another case beside it alone.
// It needs a file on both sides, and the old file's room is free after it.
TEST_F(FilesTest, ReplacesTheFileItFindsInOneStepAndFreesItsRoom) {
  const std::string saves = root + "/My Documents/Saves/";
  // A second host file whose name differs from Level1.TXT only in case.
  std::ofstream(saves + "LEVEL1.txt") << "sibling";
  Profile("write-limit 0");
  // An empty file takes no room, so creating it works under a zero limit.
  CloseHandle(CreateFileW(u"\\new.tmp", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  struct Refused {
    const char16_t* destination;
    const char16_t* source;
  };
  // Refused: missing destination, a folder as destination, missing source, and the same file named
  // on both sides.
  for (const Refused& row : {Refused{u"\\My Documents\\missing.txt", u"\\new.tmp"},
                             Refused{u"\\my documents\\saves", u"\\new.tmp"},
                             Refused{u"\\My Documents\\Saves\\Level1.TXT", u"\\missing.tmp"},
                             Refused{u"\\new.tmp", u"\\NEW.TMP"}})
    EXPECT_FALSE(DeleteAndRenameFile(row.destination, row.source)) << device::Narrow(row.destination);
  // The exact-case Level1.TXT is the one replaced here; the test then checks that LEVEL1.txt is
  // left alone.
  ASSERT_TRUE(DeleteAndRenameFile(u"\\my documents\\saves\\Level1.TXT", u"\\new.tmp"));
  std::stringstream replaced, sibling;
  replaced << std::ifstream(saves + "Level1.TXT").rdbuf();
  sibling << std::ifstream(saves + "LEVEL1.txt").rdbuf();
  EXPECT_EQ(replaced.str(), "");
  EXPECT_EQ(sibling.str(), "sibling");
  struct stat info;
  EXPECT_NE(stat((root + "/new.tmp").c_str(), &info), 0);

  HANDLE c = CreateFileW(u"\\c.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  DWORD put = 0;
  EXPECT_FALSE(WriteFile(c, "123456", 6, &put, nullptr));
  // The replaced "hello" gave back 5 bytes, so 5 of 6 fit.
  EXPECT_EQ(put, 5u) << "the five bytes of hello are free";
  CloseHandle(c);
}

// A file created after a template takes the template's permissions, also
// those the umask would narrow; one that exists keeps its own. A template
// opened for no access reads and writes nothing.
TEST_F(FilesTest, CreatedFilesTakeTheTemplatesPermissions) {
  const std::string level = root + "/My Documents/Saves/Level1.TXT";
  std::ofstream(root + "/kept.txt") << "kept";
  chmod((root + "/kept.txt").c_str(), 0644);
  auto modeOf = [&](const std::string& name) {
    struct stat info {};
    stat((root + "/" + name).c_str(), &info);
    return info.st_mode & 07777;
  };
  // 0660 and 0604 include permission bits that a common umask would remove, so a match shows the
  // template's mode was applied directly.
  for (const mode_t mode : {0600, 0660, 0604}) {
    chmod(level.c_str(), mode);
    // Access 0 opens the file only as a template.
    HANDLE model = CreateFileW(u"\\my documents\\saves\\LEVEL1.txt", 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(model, INVALID_HANDLE_VALUE);
    char byte = 0;
    DWORD count = 0;
    EXPECT_FALSE(ReadFile(model, &byte, 1, &count, nullptr));
    EXPECT_FALSE(WriteFile(model, "x", 1, &count, nullptr));
    // made.txt is new and takes the template's mode; kept.txt already exists and is only
    // truncated.
    for (const DWORD disposition : {CREATE_NEW, CREATE_ALWAYS})
      CloseHandle(CreateFileW(disposition == CREATE_NEW ? u"\\made.txt" : u"\\kept.txt", GENERIC_WRITE, 0,
                              nullptr, disposition, 0, model));
    CloseHandle(model);
    EXPECT_EQ(modeOf("made.txt"), mode);
    EXPECT_EQ(modeOf("kept.txt"), 0644u);
    // Removed so CREATE_NEW can make it again in the next round.
    unlink((root + "/made.txt").c_str());
  }
  // A folder does not open even for no access.
  EXPECT_EQ(CreateFileW(u"\\My Documents", 0, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  // made.txt no longer exists, and creating it with no access is still refused.
  EXPECT_EQ(CreateFileW(u"\\made.txt", 0, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
}

// The fixture's fresh root has no Temp folder: asking for the path makes it.
TEST_F(FilesTest, TempPathEndsInItsSeparatorAndIsAFolderUnderTheRoot) {
  char16_t path[MAX_PATH] = {};
  // A buffer of 3 is too small; the result 7 is the six characters of "\Temp\" plus the
  // terminator.
  EXPECT_EQ(GetTempPathW(3, path), 7u);
  // With enough room the length is returned without the terminator.
  EXPECT_EQ(GetTempPathW(MAX_PATH, path), 6u);
  EXPECT_EQ(std::u16string(path), u"\\Temp\\");
  HANDLE file = CreateFileW(u"\\Temp\\ErrorLog.txt", GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  struct stat info;
  EXPECT_EQ(stat((root + "/Temp/ErrorLog.txt").c_str(), &info), 0);
}

TEST_F(FilesTest, ModulePathNamesTheProgramsPackFile) {
  std::ofstream(root + "/game.pak") << "PACK";
  Profile("module \\Program Files\\Pondle\\pondle.exe\nmodule-host " + root + "/game.pak");
  char16_t path[MAX_PATH] = {};
  // The module path has 32 characters.
  EXPECT_EQ(GetModuleFileNameW(nullptr, path, MAX_PATH), 32u);
  EXPECT_EQ(std::u16string(path), u"\\Program Files\\Pondle\\pondle.exe");
  // The module's device path opens the configured host file, matched without regard to case.
  HANDLE file = CreateFileW(u"\\program files\\pondle\\PONDLE.EXE", GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Read(file), "PACK");
  CloseHandle(file);
}

}  // namespace
