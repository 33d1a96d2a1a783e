// Paths, the program directory and line reading over the device's files,
// with the device root in a private folder.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/handheld/FileAccess.h"
#include "runtime/files/WorkingDirectory.h"
#include "tests/platform/handheld/device/HandheldFixture.h"

namespace {

// Clears RuntimeCurrentDirectory before and after each test, so that a relative name is never
// resolved against a directory left by another test.
class FileAccessTest : public HandheldTest {
 protected:
  void SetUp() override {
    HandheldTest::SetUp();
    RuntimeCurrentDirectory[0] = 0;
  }
  void TearDown() override {
    RuntimeCurrentDirectory[0] = 0;
    HandheldTest::TearDown();
  }
  // The path of the last CreateFileW call.
  static std::string OpenedPath() {
    // Takes the text between the first two quotes of the last CreateFileW journal line; it is
    // empty when no open reached the device.
    const std::vector<std::string> opens = CallsTo("CreateFileW");
    if (opens.empty()) return "";
    const std::string& line = opens.back();
    const size_t first = line.find('"');
    return line.substr(first + 1, line.find('"', first + 1) - first - 1);
  }
  static HANDLE OpenForReading(const char* path) {
    // Read access and OPEN_EXISTING, so a missing file gives INVALID_HANDLE_VALUE and still leaves
    // its path in the journal.
    return OpenFileWide(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
};

TEST_F(FileAccessTest, PathsBecomeDevicePaths) {
  // In the cases, a relative name is joined to the current directory with its slashes turned into
  // backslashes, while a rooted one keeps its separators and loses only a "C:" prefix. Byte 0xE9
  // reaches the device as its two-byte UTF-8 form.
  strcpy(RuntimeCurrentDirectory, "\\Program Files\\Game");
  const struct {
    const char* path;
    const char* opened;
  } cases[] = {
      {"media/frog.bmp", "\\Program Files\\Game\\media\\frog.bmp"},
      {"C:/data/a.txt", "/data/a.txt"},
      {"\\Temp\\ErrorLog.txt", "\\Temp\\ErrorLog.txt"},
      {"/Temp/x", "/Temp/x"},
      {"caf\xE9.txt", "\\Program Files\\Game\\caf\xC3\xA9.txt"},
  };
  // The files do not exist, so most opens fail; only the composed path is checked.
  for (const auto& c : cases) {
    HANDLE file = OpenForReading(c.path);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    EXPECT_EQ(OpenedPath(), c.opened) << c.path;
  }
  // With the file present, the same relative name opens.
  WriteHostFile("\\Program Files\\Game\\media\\frog.bmp", "BM");
  HANDLE frog = OpenForReading("media/frog.bmp");
  EXPECT_NE(frog, INVALID_HANDLE_VALUE);
  CloseHandle(frog);
}

// Nothing is written past the 260-byte path buffers: a longer path is not
// opened at all.
TEST_F(FileAccessTest, OverlongPathIsNotOpened) {
  strcpy(RuntimeCurrentDirectory, "\\Program Files\\Game");
  const std::string name(240, 'n');  // 19 + 1 + 240 = 260 characters composed
  // 260 composed characters leave no room for the terminator, so the open is refused before any
  // device call.
  EXPECT_EQ(OpenForReading(name.c_str()), INVALID_HANDLE_VALUE);
  EXPECT_EQ(OpenForReading(("\\" + std::string(260, 'r')).c_str()), INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CallsTo("CreateFileW").empty());
  const std::string fits(239, 'f');  // exactly 259
  OpenForReading(fits.c_str());
  // 19 + 1 + 239 = 259 characters, the longest that fits, reaches CreateFileW unchanged.
  EXPECT_EQ(OpenedPath().size(), 259u);
}

TEST_F(FileAccessTest, ProgramDirectoryComesFromTheModulePath) {
  const struct {
    const char* module;
    const char* directory;
  } cases[] = {
      {"\\Program Files\\Game\\game.exe", "\\Program Files\\Game"},
      {"/Storage/pondle.exe", "/Storage"},
      {"\\game.exe", "\\game.exe"},  // no separator after the first character
  };
  for (const auto& c : cases) {
    // Sets the module path the device reports; the directory is cut at its last separator.
    Profile(std::string("module ") + c.module);
    char directory[MAX_PATH];
    GetProgramDirectory(directory);
    EXPECT_STREQ(directory, c.directory);
  }
  // Once a current directory is set, it is returned in place of the module's folder.
  strcpy(RuntimeCurrentDirectory, "\\Here");
  char directory[MAX_PATH];
  GetProgramDirectory(directory);
  EXPECT_STREQ(directory, "\\Here");
}

// A line longer than size - 1 comes in pieces: 3000 bytes with size 1024 give 1023 + 1023 + 954.
TEST_F(FileAccessTest, ReadLineGivesLinesWithoutTheirEnds) {
  const std::string longLine(3000, 'x');
  WriteHostFile("\\lines.txt", "ab\r\ncd\n\nlast");
  WriteHostFile("\\long.txt", longLine);
  const struct {
    const char* path;
    int32_t size;
    std::vector<std::string> lines;
  } cases[] = {
      {"\\lines.txt", 1024, {"ab", "cd", "", "last"}},
      {"\\long.txt", 1024, {std::string(1023, 'x'), std::string(1023, 'x'), std::string(954, 'x')}},
      // A CR LF split across pieces: a text ending in CR, then an empty line.
      {"\\lines.txt", 4, {"ab\r", "", "cd", "", "las", "t"}},
  };
  for (const auto& c : cases) {
    HANDLE file = OpenForReading(c.path);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    std::vector<std::string> read;
    std::vector<char> buffer(c.size);
    while (ReadLine(file, buffer.data(), c.size)) read.emplace_back(buffer.data());
    EXPECT_EQ(read, c.lines) << c.path << " in pieces of " << c.size - 1;
    CloseHandle(file);
  }
}

TEST_F(FileAccessTest, ReadLineRefusesBuffersWithoutRoom) {
  WriteHostFile("\\lines.txt", "ab\n");
  HANDLE file = OpenForReading("\\lines.txt");
  char buffer[4] = {'q', 'q', 'q', 'q'};
  // Sizes 0, -1 and 1 leave no room for a character and its terminator, so each is refused without
  // reading.
  for (int32_t size : {0, -1, 1}) EXPECT_FALSE(ReadLine(file, buffer, size)) << size;
  EXPECT_TRUE(ReadLine(file, buffer, 4)) << "nothing was consumed";
  EXPECT_STREQ(buffer, "ab");
  CloseHandle(file);
}

TEST_F(FileAccessTest, ReadErrorEndsReading) {
  WriteHostFile("\\lines.txt", "ab\n");
  HANDLE file = OpenForReading("\\lines.txt");
  // Device reads now fail, so ReadLine gives no line.
  Profile("read-fail on");
  char buffer[16];
  EXPECT_FALSE(ReadLine(file, buffer, sizeof buffer));
  CloseHandle(file);
}

// Each name is taken from the directory the row before left current, as a
// file name would be; a name that is no folder of the device answers 0 and
// leaves the directory as it was.
TEST_F(FileAccessTest, DirectoryCommandsWorkOnTheRuntimeDirectory) {
  // The module's folder is where the empty name returns to, "/Program Files/Game/".
  Profile("module \\Program Files\\Game\\game.exe");
  WriteHostFile("\\Storage Card\\Game\\data\\saves\\slot.txt", "1");
  WriteHostFile("\\Program Files\\Game\\data\\x.txt", "x");
  const struct {
    const char* name;
    Number answer;
    const char* current;  // CurrentDirectory afterwards
  } cases[] = {
      {"\\Storage Card\\Game\\", 1, "/Storage Card/Game/"},
      {"data", 1, "/Storage Card/Game/data/"},
      {"saves/", 1, "/Storage Card/Game/data/saves/"},
      {".", 1, "/Storage Card/Game/data/saves/"},
      {"..", 1, "/Storage Card/Game/data/"},
      {"../../Game/./data/saves", 1, "/Storage Card/Game/data/saves/"},
      {"missing", 0, "/Storage Card/Game/data/saves/"},
      {"slot.txt", 0, "/Storage Card/Game/data/saves/"},
      {"\\Missing\\Folder", 0, "/Storage Card/Game/data/saves/"},
      {"", 1, "/Program Files/Game/"},
      {"data", 1, "/Program Files/Game/data/"},
      {"../../../..", 1, "/"},
      {"Program Files", 1, "/Program Files/"},
      {"/", 1, "/"},
  };
  for (const auto& c : cases) {
    // CurrentDirectory reports forward slashes with a trailing one; ".." at the root stays at "/".
    EXPECT_EQ(ChangeDirectory(StringValue(c.name)), c.answer) << c.name;
    EXPECT_STREQ(CurrentDirectory().CStr(), c.current) << c.name;
  }
  // Files then open from the directory made current.
  EXPECT_EQ(ChangeDirectory(StringValue("\\Storage Card\\Game\\data\\saves")), 1);
  HANDLE slot = OpenForReading("../saves/slot.txt");
  EXPECT_NE(slot, INVALID_HANDLE_VALUE);
  CloseHandle(slot);
  // "../saves" is resolved against data\saves, and the device sees the normalized backslash path.
  EXPECT_EQ(OpenedPath(), "\\Storage Card\\Game\\data\\saves\\slot.txt");
}

// The directory must fit the path buffers: 259 characters at most.
TEST_F(FileAccessTest, OverlongDirectoryIsRefused) {
  strcpy(RuntimeCurrentDirectory, "\\Before");
  WriteHostFile("\\Before\\x.txt", "x");
  // 1 + 128 + 1 + 129 = 259 characters; with its trailing separator the name is 260.
  const std::string longest = "\\" + std::string(128, 'd') + "\\" + std::string(129, 'd');
  WriteHostFile(longest + "\\x.txt", "x");
  EXPECT_EQ(ChangeDirectory(StringValue((longest + "\\").c_str())), 1) << "259 once its separator goes";
  EXPECT_EQ(std::string(RuntimeCurrentDirectory), longest);
  // 260 characters with no separator to drop is refused, and the directory stays as it was.
  EXPECT_EQ(ChangeDirectory(StringValue((longest + "d").c_str())), 0);
  EXPECT_EQ(ChangeDirectory(StringValue(std::string(5000, 'x').c_str())), 0);
  EXPECT_EQ(std::string(RuntimeCurrentDirectory), longest);
}

}  // namespace
