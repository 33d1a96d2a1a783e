#include "runtime/files/IniStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/ErrorLog.h"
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
// the old file byte for byte and no new file beside it; the store keeps its
// changes (and its file), and the next write-back with room writes them.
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
      EXPECT_STREQ(ReadIniValue("save", "key199").CStr(), newValue.c_str()) << "the changes are still held";
      OpenIniFile("other.ini");
      EXPECT_STREQ(ReadIniValue("s", "k").CStr(), "v");
      EXPECT_EQ(ReadFile("save.ini"), TwoHundredKeys(newValue));
    }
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
