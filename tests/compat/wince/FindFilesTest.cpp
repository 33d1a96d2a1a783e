// Folder searches of the emulated handheld: what a search lists, in which
// order, and the life of its handle.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/compat/wince/DeviceFixture.h"

namespace {

class FindFilesTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    const char* tmp = std::getenv("TMPDIR");
    root = std::string(tmp != nullptr ? tmp : "/tmp") + "/device-root";
    std::filesystem::remove_all(root);
    const std::string saves = root + "/My Documents/Saves";
    std::filesystem::create_directories(saves + "/sub");
    for (const char* name : {"Level1.TXT", "b.bmp", "noext"}) std::ofstream(saves + "/" + name) << "x";
    // Neither a file nor a folder of the device's.
    ASSERT_EQ(mkfifo((saves + "/pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("nowhere", saves + "/dangling");
    Profile("root " + root);
  }

  // Every entry a search gives, "name/" for folders; "none" when it finds
  // nothing.
  static std::string Search(const char16_t* path) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(path, &found);
    if (search == INVALID_HANDLE_VALUE) return "none";
    std::string entries;
    do {
      for (const char16_t* c = found.cFileName; *c != 0; ++c) entries += static_cast<char>(*c);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) entries += '/';
      entries += ' ';
    } while (FindNextFileW(search, &found));
    EXPECT_TRUE(FindClose(search));
    return entries;
  }

  std::string root;
};

TEST_F(FindFilesTest, SearchesListMatchingEntriesWithoutDotsInNameOrder) {
  const struct {
    const char16_t* path;
    const char* entries;
  } cases[] = {
      {u"\\my documents\\SAVES\\*.*", "Level1.TXT b.bmp noext sub/ "},
      {u"/My Documents/Saves/*", "Level1.TXT b.bmp noext sub/ "},
      {u"\\My Documents\\Saves\\*.txt", "Level1.TXT "},
      {u"\\My Documents\\Saves\\?.BMP", "b.bmp "},
      {u"\\My Documents\\Saves\\?????.*", "noext "},  // ".*" also takes a name without a dot
      {u"\\My Documents\\Saves\\*x*", "Level1.TXT noext "},
      {u"My Documents\\*.*", "Saves/ "},  // no leading separator: from the root
      {u"\\*.*", "My Documents/ "},
      {u"*.*", "My Documents/ "},
      {u"\\My Documents\\Saves\\*.wav", "none"},
      {u"\\My Documents\\Saves\\", "none"},
      {u"\\Missing\\*.*", "none"},
      {u"\\My Documents\\Saves\\Level1.TXT\\*.*", "none"},
      {u"\\..\\*.*", "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(Search(c.path), c.entries) << std::string(c.path, c.path + 20);
  const std::u16string tooLong = u"\\My Documents\\Saves\\" + std::u16string(240, u'*');
  EXPECT_EQ(Search(tooLong.c_str()), "none");
}

// The program file sits where its module path puts it, though the host
// keeps it elsewhere, and shadows a host file of its name.
TEST_F(FindFilesTest, TheProgramFileIsListedInItsFolder) {
  std::ofstream(root + "/game.pak") << "PACK";
  std::ofstream(root + "/My Documents/Saves/GAME.EXE") << "shadowed";
  Profile("module \\my documents\\saves\\game.exe\nmodule-host " + root + "/game.pak");
  EXPECT_EQ(Search(u"\\My Documents\\Saves\\*.exe"), "game.exe ");
  EXPECT_EQ(Search(u"\\*.pak"), "game.pak ");
}

TEST_F(FindFilesTest, AClosedSearchGivesNothingMore) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(u"\\My Documents\\Saves\\*.*", &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(FindClose(search));
  EXPECT_FALSE(FindNextFileW(search, &found));
  EXPECT_FALSE(FindClose(search));
  EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
  EXPECT_EQ(FindFirstFileW(u"\\My Documents\\Saves\\*.*", nullptr), INVALID_HANDLE_VALUE);
  HANDLE file = CreateFileW(u"\\My Documents\\Saves\\b.bmp", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_FALSE(FindClose(file)) << "a file handle is no search";
  CloseHandle(file);
}

}  // namespace
