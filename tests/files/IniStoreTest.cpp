#include "runtime/files/IniStore.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/ErrorLog.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/files/FileCommands.h"
#include "runtime/files/MediaResolvers.h"
#include "tests/files/FileSizeLimit.h"
#include "tests/files/PrivateDirectory.h"
#include "tests/files/TestPack.h"

namespace {

class IniStoreTest : public PrivateDirectoryTest {
 protected:
  void TearDown() override {
    SaveIniAtExit();
    PrivateDirectoryTest::TearDown();
  }

  // The store read from INI text, as [section] key=value lines.
  static std::string Layout(const std::string& text) {
    WriteFile("layout.ini", text);
    IniStore store;
    store.Read("layout.ini");
    std::string out;
    for (int32_t s = 0; s < store.SectionCount(); ++s) {
      const IniSection& section = store.Section(s);
      out += "[" + std::string(section.name.CStr()) + "]";
      for (int32_t p = 0; p < section.pairs.Count(); ++p)
        out += std::string(" ") + section.pairs[p].key.CStr() + "=<" + section.pairs[p].value.CStr() + ">";
    }
    return out;
  }
};

TEST_F(IniStoreTest, ReadsTheGrammar) {
  const std::pair<const char*, const char*> cases[] = {
      {"[a]\nx=1\n[b]\n[c]\ny=2\n", "[a] x=<1>[c] y=<2>"},
      {"[ name ]\nk=v\n[my section]\nk=w\n", "[name] k=<v>[my] k=<w>"},
      {"[s]\r\nkey=value\r\nkey= value\r\nkey value\r\nkey\tvalue\r\n",
       "[s] key=<value> key=<value> key=<value> key=<value>"},
      {"[s]\nkey = value\n=x\n", "[s] key=<= value> =<x>"},
      {"[s]\nx=\nnovalue\n; x=1\n   \n\t  k=v  \nc=v\x01\x02\n", "[s] k=<v  > c=<v>"},
      {"top=1\n[]\nnext=2\n", "[] top=<1>[] next=<2>"},
      {"[a]\nx=1\n[A]\nx=2\n", "[a] x=<1>[A] x=<2>"},
      {"[a]]\nx=1\n[b=c]\ny=2\n", "[a]] x=<1>[b] y=<2>"},
      // Bytes 128..255 are text, also at the end of a value.
      {"[s]\nname=Ren\xc3\xa9\r\ncity=K\xf6ln\t\r\nmark=\xff\n", "[s] name=<Ren\xc3\xa9> city=<K\xf6ln> mark=<\xff>"},
  };
  for (const auto& [text, layout] : cases) EXPECT_EQ(Layout(text), layout) << text;
}

TEST_F(IniStoreTest, GetsIgnoreCaseAndTheFirstMatchWins) {
  WriteFile("game.ini", "[A]\nSpeed=3\n[a]\nspeed=4\n");
  OpenIniFile("game.ini");
  EXPECT_STREQ(ReadIniValue("a", "SPEED").CStr(), "3");
  EXPECT_STREQ(ReadIniValue("a", "missing").CStr(), "NO_DATA");
  EXPECT_STREQ(ReadIniValue("missing", "speed").CStr(), "NO_DATA");
}

TEST_F(IniStoreTest, PutsAndRemovalsAreWrittenBackWithCrLf) {
  WriteFile("game.ini", "[one]\na=1\nb=2\nc=3\n[two]\nx=1\n[three]\ny=1\n");
  OpenIniFile("game.ini");
  WriteIniValueCommand("ONE", "a", "");       // removed, the last pair takes its slot
  WriteIniValueCommand("one", "b", "22");     // replaced
  WriteIniValueCommand("two", "new", "");     // added with an empty value
  WriteIniValueCommand("four", "z", "9");     // new section at the end
  WriteIniValueCommand("one", "", "");        // section removed, the last takes its slot
  OpenIniFile("other.ini");
  EXPECT_EQ(ReadFile("game.ini"), "[four]\r\nz=9\r\n[two]\r\nx=1\r\nnew=\r\n[three]\r\ny=1\r\n");
  // The empty value does not survive a reading.
  OpenIniFile("game.ini");
  EXPECT_STREQ(ReadIniValue("two", "new").CStr(), "NO_DATA");
  EXPECT_STREQ(ReadIniValue("two", "x").CStr(), "1");
}

// Removing a pair moves the section's last pair into the gap; the others
// keep their places.
TEST_F(IniStoreTest, RemovedPairsSlotTakesTheLastPair) {
  const std::pair<const char*, const char*> cases[] = {
      {"a", "[s]\r\nd=4\r\nb=2\r\nc=3\r\n"},
      {"b", "[s]\r\na=1\r\nd=4\r\nc=3\r\n"},
      {"d", "[s]\r\na=1\r\nb=2\r\nc=3\r\n"},
  };
  for (const auto& [key, written] : cases) {
    WriteFile("game.ini", "[s]\na=1\nb=2\nc=3\nd=4\n");
    OpenIniFile("game.ini");
    WriteIniValueCommand("s", key, "");
    OpenIniFile("other.ini");
    EXPECT_EQ(ReadFile("game.ini"), written) << key;
  }
}

TEST_F(IniStoreTest, UnchangedStoreIsNotWritten) {
  WriteFile("game.ini", "[s]\nk=v\n");
  OpenIniFile("game.ini");
  OpenIniFile("other.ini");
  EXPECT_EQ(ReadFile("game.ini"), "[s]\nk=v\n");
  EXPECT_FALSE(Exists("other.ini"));
}

TEST_F(IniStoreTest, PackEntryIsWrittenBackUnderTheScriptsName) {
  WriteFile("media.pak", BuildPack({{"settings.ini", "[video]\r\nwidth=640\r\n"}}, false).bytes);
  SetMediaPackFiles("media.pak", "");
  OpenIniFile("settings.ini");
  EXPECT_STREQ(ReadIniValue("video", "width").CStr(), "640");
  WriteIniValueCommand("video", "width", "800");
  SetMediaPackFiles("", "");
  SaveIniAtExit();
  EXPECT_EQ(ReadFile("settings.ini"), "[video]\r\nwidth=800\r\n");
}

// 200 keys of about 110 bytes each: more than a 16 KiB disk holds.
std::string TwoHundredKeys(const std::string& value) {
  std::string text = "[save]\r\n";
  for (int i = 0; i < 200; ++i) text += "key" + std::to_string(i) + "=" + value + "\r\n";
  return text;
}

// A write-back that runs out of room, at the next open or at the end, leaves
// the old file byte for byte and no new file beside it, and the log names
// it. At an open the store then holds the named file, not the changes.
TEST_F(IniStoreTest, AWriteBackOutOfRoomLeavesTheOldFileWhole) {
  const std::string oldValue(100, 'o'), newValue(100, 'n');
  for (const bool atEnd : {false, true}) {
    WriteFile("save.ini", TwoHundredKeys(oldValue));
    WriteFile("other.ini", "[s]\r\nk=v\r\n");
    DeleteErrorLog();
    OpenIniFile("save.ini");
    for (int i = 0; i < 200; ++i) WriteIniValueCommand("save", ("key" + std::to_string(i)).c_str(), newValue.c_str());
    {
      FileSizeLimit full(16384);
      if (atEnd) {
        SaveIniAtExit();
      } else {
        OpenIniFile("other.ini");
      }
    }
    EXPECT_EQ(ReadFile("save.ini"), TwoHundredKeys(oldValue)) << atEnd;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 3) << "save, other and the log";
    EXPECT_EQ(ReadFile(ErrorLogPath()), "# write failed: save.ini\r\n");
    if (!atEnd) {
      EXPECT_STREQ(ReadIniValue("s", "k").CStr(), "v");
      EXPECT_STREQ(ReadIniValue("save", "key199").CStr(), "NO_DATA");
      OpenIniFile("save.ini");
      EXPECT_EQ(ReadFile("save.ini"), TwoHundredKeys(oldValue)) << "the dropped changes are never written";
    }
  }
}

// While it lives, a process of the superuser, who writes read-only files,
// acts as the user "nobody", to whom the folder is given; `missing` says why
// it cannot. Any other user stays as it is.
class OrdinaryUserScope {
 public:
  explicit OrdinaryUserScope(const std::string& folder) {
    if (geteuid() != 0) return;
    const passwd* user = getpwnam("nobody");
    if (user == nullptr || user->pw_uid == 0) {
      missing = "no user \"nobody\" to act as: the superuser writes read-only files";
      return;
    }
    if (chown(folder.c_str(), user->pw_uid, user->pw_gid) != 0 || setegid(user->pw_gid) != 0) {
      missing = "could not give the folder to \"nobody\"";
      return;
    }
    if (seteuid(user->pw_uid) != 0) {
      missing = "could not act as \"nobody\"";
      [[maybe_unused]] const int back = setegid(0);
      return;
    }
    acting_ = true;
  }
  ~OrdinaryUserScope() {
    if (!acting_) return;
    [[maybe_unused]] const int user = seteuid(0);
    [[maybe_unused]] const int group = setegid(0);
  }
  OrdinaryUserScope(const OrdinaryUserScope&) = delete;
  OrdinaryUserScope& operator=(const OrdinaryUserScope&) = delete;

  std::string missing;

 private:
  bool acting_ = false;
};

// Open b.ini, then a.ini, change a.ini and open b.ini again while a.ini
// cannot be written back: b.ini's own value is read, the game reads error 3
// as after a line file's failed write-back, the log names a.ini, and a.ini
// is left as it was.
TEST_F(IniStoreTest, AFailedWriteBackGivesTheNextFileItsOwnValues) {
  // More than the full disk's 100 bytes, written back.
  std::string oldA = "[g]\r\nk=AAA\r\n";
  for (int i = 0; i < 10; ++i) oldA += "pad" + std::to_string(i) + "=" + std::string(20, 'p') + "\r\n";
  enum class Refusal { kReadOnly, kFolder, kFull };
  const std::pair<const char*, Refusal> cases[] = {
      {"read-only file", Refusal::kReadOnly}, {"folder", Refusal::kFolder}, {"full disk", Refusal::kFull}};
  OrdinaryUserScope user(dir_);
  if (!user.missing.empty()) GTEST_SKIP() << user.missing;
  for (const auto& [name, refusal] : cases) {
    std::filesystem::remove_all("a.ini");
    if (refusal == Refusal::kFolder) {
      std::filesystem::create_directory("a.ini");
    } else {
      WriteFile("a.ini", oldA);
    }
    if (refusal == Refusal::kReadOnly) std::filesystem::permissions("a.ini", std::filesystem::perms::owner_read);
    WriteFile("b.ini", "[g]\r\nk=BBB\r\n");
    DeleteErrorLog();
    ClearRuntimeError();
    OpenIniFile("b.ini");
    OpenIniFile("a.ini");
    WriteIniValueCommand("g", "k", "AAA-new");
    {
      std::optional<FileSizeLimit> full;
      if (refusal == Refusal::kFull) full.emplace(100);
      OpenIniFile("b.ini");
    }
    EXPECT_STREQ(ReadIniValue("g", "k").CStr(), "BBB") << name;
    EXPECT_EQ(gRuntimeErrorState.errorCode, kErrorLoadFailed) << name;
    EXPECT_EQ(ReadFile(ErrorLogPath()), "# write failed: a.ini\r\n") << name;
    if (refusal == Refusal::kFolder) {
      EXPECT_TRUE(std::filesystem::is_directory("a.ini"));
    } else {
      EXPECT_EQ(ReadFile("a.ini"), oldA) << name;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 3) << "a, b and the log";
  }
}

// The store writes back to the file its name reached when it was opened,
// at the next open and at the end, whatever folder is current by then.
TEST_F(IniStoreTest, ChangesFollowTheFolderTheFileWasOpenedIn) {
  std::filesystem::create_directory("saves");
  for (const bool atEnd : {false, true}) {
    WriteFile("probe.ini", "[s]\r\nk=old\r\n");
    OpenIniFile("probe.ini");
    WriteIniValueCommand("s", "k", "new");
    ASSERT_EQ(chdir("saves"), 0);
    if (atEnd) {
      SaveIniAtExit();
    } else {
      OpenIniFile("other.ini");
    }
    ASSERT_EQ(chdir(".."), 0);
    EXPECT_EQ(ReadFile("probe.ini"), "[s]\r\nk=new\r\n") << atEnd;
    EXPECT_TRUE(std::filesystem::is_empty("saves")) << atEnd;
  }
}

// Names as long as the file system allows, in the working folder and in a
// subfolder, are written back like short ones, leaving nothing beside them.
TEST_F(IniStoreTest, NamesOfEveryLegalLengthAreWrittenBack) {
  std::filesystem::create_directory("sub");
  for (const size_t length : {250u, 255u}) {
    for (const std::string folder : {"", "sub/"}) {
      const std::string name = folder + std::string(length - 4, 'n') + ".ini";
      OpenIniFile(name.c_str());
      WriteIniValueCommand("s", "k", "v");
      OpenIniFile("other.ini");
      EXPECT_EQ(ReadFile(name), "[s]\r\nk=v\r\n") << length << folder;
      std::filesystem::remove(name);
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty("sub"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1) << "only sub";
}

// A copy over the store's file after a change: the change goes back
// first, the next get reads the copy's value, a later change is made to
// the copy's contents, and the end writes those.
TEST_F(IniStoreTest, ACopyOverTheStoresFileIsReadAgainAndKept) {
  WriteFile("game.ini", "[net]\r\nvalue=old\r\n");
  WriteFile("server.ini", "[net]\r\nvalue=server\r\n");
  OpenIniFile("game.ini");
  WriteIniValueCommand("net", "value", "local");
  EXPECT_EQ(CopyFileCommand("server.ini", "game.ini"), 0);
  EXPECT_STREQ(ReadIniValue("net", "value").CStr(), "server");
  WriteIniValueCommand("net", "other", "2");
  SaveIniAtExit();
  EXPECT_EQ(ReadFile("game.ini"), "[net]\r\nvalue=server\r\nother=2\r\n");
}

TEST_F(IniStoreTest, ExitHandlerCreatesAMissingFile) {
  EXPECT_EXIT(
      {
        ConstructIniStore();
        OpenIniFile("new.ini");
        WriteIniValueCommand("s", "k", "v");
        exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFile("new.ini"), "[s]\r\nk=v\r\n");
}

}  // namespace
