/*
 * Tests MediaResolver, which maps a requested name to a readable path. A plain file of that name
 * wins. Otherwise a pack entry whose name ends the request is unpacked into a private extract
 * folder under the temporary directory, under a name from ExtractFileName. SetPackPath must come
 * before Resolve. Only the newest extract is kept on disk, and Close or ReleaseMediaResolvers
 * removes the folder. The other cases feed the resolver broken packs, planted links and hostile
 * entry names, and each must fail without writing outside that folder.
 */
#include "runtime/files/MediaResolver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/files/MediaResolvers.h"
#include "tests/files/PrivateDirectory.h"
#include "tests/files/TestPack.h"

namespace {

class MediaResolverTest : public PrivateDirectoryTest {
 protected:
  // Resolves into a 512-byte result; "" when the lookup fails.
  std::string Resolve(MediaResolver& resolver, const char* request) {
    // The buffer is filled with 'x' first, so a failed lookup must write an empty string itself;
    // the check below ties the return value to that first byte.
    char result[MediaResolver::kResultSize];
    memset(result, 'x', sizeof result);
    const bool found = resolver.Resolve(request, result);
    EXPECT_EQ(found, result[0] != 0) << request;
    return result;
  }
  // The folder holding an extract folder (given with its separator).
  static std::string FolderAbove(const std::string& folder) {
    // The folder ends in a separator, so the first parent_path only drops the empty last part. For
    // example, "D/E/" gives "D/E" and then "D".
    return std::filesystem::path(folder).parent_path().parent_path().string();
  }
  static std::vector<std::string> FilesIn(const std::string& directory) {
    std::vector<std::string> names;
    // A folder that was removed gives an empty list rather than an iterator error.
    if (std::filesystem::exists(directory))
      for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    return names;
  }
};

TEST(ExtractFileNameTest, NamesCarryOffsetAndSizeLettersAndAPlainName) {
  // The name is "~sbx", then the offset and the size each as a letter A..Z for the value mod 26,
  // then the last part of the name. Here 1000 = 38 x 26 + 12 gives M, and 27 = 26 + 1 gives B.
  EXPECT_EQ(ExtractFileName("frog.bmp", 1000, 27), "~sbxMBfrog.bmp");
  // Negative offsets count as unsigned 32-bit: 2^32 - 1000 = 26 x 165191011 + 10.
  EXPECT_EQ(ExtractFileName("frog.bmp", -1000, 52), "~sbxKAfrog.bmp");
  // Both '/' and '\' end a directory part, so only the final component is kept.
  EXPECT_EQ(ExtractFileName("../../etc/passwd", 0, 25), "~sbxAZpasswd");
  EXPECT_EQ(ExtractFileName("dir\\win.bmp", 26, 1), "~sbxABwin.bmp");
}

TEST_F(MediaResolverTest, PlainFileWinsOverAPackEntry) {
  WriteFile("frog.bmp", "plain");
  WriteFile("media.pak", BuildPack({{"frog.bmp", "packed"}}, false).bytes);
  MediaResolver resolver;
  resolver.SetPackPath("media.pak");
  // The plain file is returned as the request was spelled, and nothing is extracted, so no extract
  // folder is made.
  EXPECT_EQ(Resolve(resolver, "FROG.bmp"), "FROG.bmp");
  EXPECT_EQ(resolver.LastExtract(), "");
  EXPECT_EQ(resolver.ExtractFolder(), "");
}

TEST_F(MediaResolverTest, FindsEntriesByNameSuffixWithEitherDirectorySign) {
  const std::vector<TestEntry> entries = {
      {"frog.bmp", std::string(3000, 'f') + "rog"}, {"bigfrog.bmp", "big"}, {"empty.txt", ""}, {"Toad.WAV", "toad"}};
  for (const bool fromEnd : {false, true}) {
    const TestPack pack = BuildPack(entries, fromEnd);
    WriteFile("media.pak", pack.bytes);
    MediaResolver resolver;
    resolver.SetPackPath("media.pak");
    struct Case {
      const char* request;
      int entry;  // -1: not found
    };
    // An entry matches when its name is a case-insensitive tail of the request, and entries are
    // tried in pack order. So entry 0 also takes "bigfrog.bmp" before entry 1 is reached, while
    // "og.bmp" is shorter than every entry it could match.
    const Case cases[] = {
        {"frog.bmp", 0},  {"FROG.BMP", 0},  {"media/frog.bmp", 0}, {"bigfrog.bmp", 0},  // first match wins
        {"toad.wav", 3},  {"empty.txt", 2}, {"og.bmp", -1},        {"frog.bmp2", -1}, {"", -1},
    };
    for (const Case& c : cases) {
      const std::string path = Resolve(resolver, c.request);
      if (c.entry < 0) {
        EXPECT_EQ(path, "") << c.request;
        continue;
      }
      // The expected name depends on the entry's offset and size, which differ when the directory
      // offset is stored from the end.
      const std::string expected = resolver.ExtractFolder() +
                                   ExtractFileName(entries[c.entry].name, pack.offsets[c.entry], pack.sizes[c.entry]);
      EXPECT_EQ(path, expected) << c.request << (fromEnd ? " from end" : "");
      EXPECT_EQ(ReadFile(path), entries[c.entry].contents) << c.request;
    }
    // The private directory lives under the temporary directory.
    EXPECT_EQ(FolderAbove(resolver.ExtractFolder()), dir_);
  }
}

TEST_F(MediaResolverTest, KeepsOnlyTheLastExtract) {
  WriteFile("media.pak", BuildPack({{"a.bmp", "aaa"}, {"b.bmp", "bbb"}}, true).bytes);
  MediaResolver resolver;
  resolver.SetPackPath("media.pak");
  const std::string first = Resolve(resolver, "a.bmp");
  const std::string second = Resolve(resolver, "b.bmp");
  // Resolving b.bmp deleted a.bmp's extract, and the folder holds one file.
  EXPECT_FALSE(Exists(first));
  EXPECT_TRUE(Exists(second));
  EXPECT_EQ(FilesIn(resolver.ExtractFolder()).size(), 1u);

  // An empty request only deletes the previous extract.
  EXPECT_EQ(Resolve(resolver, ""), "");
  EXPECT_FALSE(Exists(second));

  Resolve(resolver, "a.bmp");
  // Clearing the pack path also deletes the last extract, but the folder stays until Close.
  resolver.SetPackPath("");
  EXPECT_TRUE(FilesIn(resolver.ExtractFolder()).empty());
  const std::string privateDirectory = resolver.ExtractFolder();
  resolver.Close();
  EXPECT_FALSE(Exists(privateDirectory));
}

TEST_F(MediaResolverTest, MakesANewPrivateDirectoryWhenItsOwnIsGone) {
  WriteFile("media.pak", BuildPack({{"a.bmp", "aaa"}, {"b.bmp", "bbb"}}, false).bytes);
  MediaResolver resolver;
  resolver.SetPackPath("media.pak");
  ASSERT_NE(Resolve(resolver, "a.bmp"), "");
  // With its folder gone, the resolver makes a new one under the same temporary directory instead
  // of failing.
  std::filesystem::remove_all(resolver.ExtractFolder());
  EXPECT_EQ(ReadFile(Resolve(resolver, "b.bmp")), "bbb");
  EXPECT_EQ(FolderAbove(resolver.ExtractFolder()), dir_);

  // A link put where the directory was is not followed.
  const std::string before = resolver.ExtractFolder();
  std::filesystem::remove_all(before);
  // The link takes the old folder's name without its trailing separator. The resolver must choose
  // another folder and leave the link's target empty.
  const std::string link = before.substr(0, before.size() - 1);
  std::filesystem::create_directories("elsewhere");
  std::filesystem::create_directory_symlink(dir_ + "/elsewhere", link);
  EXPECT_EQ(ReadFile(Resolve(resolver, "a.bmp")), "aaa");
  EXPECT_NE(resolver.ExtractFolder(), before);
  EXPECT_TRUE(FilesIn("elsewhere").empty());
}

TEST_F(MediaResolverTest, EntryNamesCannotLeaveThePrivateDirectory) {
  const TestPack pack = BuildPack({{"../escape.bmp", "x"}, {"/tmp/abs.bmp", "y"}}, false);
  WriteFile("media.pak", pack.bytes);
  MediaResolver resolver;
  resolver.SetPackPath("media.pak");
  for (const char* request : {"../escape.bmp", "/tmp/abs.bmp"}) {
    const std::string path = Resolve(resolver, request);
    ASSERT_NE(path, "");
    // Whatever the entry name holds, the extract sits directly in the extract folder.
    EXPECT_EQ(std::filesystem::path(path).parent_path() / "", resolver.ExtractFolder());
    EXPECT_EQ(path.find("/../"), std::string::npos);
  }
  EXPECT_FALSE(Exists("../escape.bmp"));
}

TEST_F(MediaResolverTest, RefusesToWriteThroughAPlantedLink) {
  const TestPack pack = BuildPack({{"a.bmp", "aaa"}, {"b.bmp", "bbb"}}, false);
  WriteFile("media.pak", pack.bytes);
  WriteFile("victim.txt", "keep");
  MediaResolver resolver;
  resolver.SetPackPath("media.pak");
  ASSERT_NE(Resolve(resolver, "a.bmp"), "");
  // The link sits exactly where b.bmp would be extracted. Resolve must refuse it and leave
  // victim.txt unchanged.
  const std::string planted =
      resolver.ExtractFolder() + ExtractFileName("b.bmp", pack.offsets[1], pack.sizes[1]);
  std::filesystem::create_symlink(dir_ + "/victim.txt", planted);
  EXPECT_EQ(Resolve(resolver, "b.bmp"), "");
  EXPECT_EQ(ReadFile("victim.txt"), "keep");
}

TEST_F(MediaResolverTest, RefusesHostilePacks) {
  const std::string good = BuildPack({{"a.bmp", std::string(500, 'a')}}, false, "").bytes;
  // Layout of good: stored entry at 0, then the directory at D: length 5,
  // "a.bmp", offset, size, 0, then D.
  const uint32_t stored = static_cast<uint32_t>(StoredEntry(std::string(500, 'a')).size());
  // This writes a little-endian 32-bit value over four bytes of a copy of the good pack.
  const auto withInt32 = [&](size_t at, uint32_t value) {
    std::string bytes = good;
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
    return bytes;
  };
  const size_t size = good.size();
  // The name's length byte plus the five bytes of "a.bmp" put the offset 6 bytes after the stored
  // entry and the size 4 bytes after that.
  const size_t offsetField = stored + 6;
  const size_t sizeField = stored + 10;
  std::string corrupt = good;
  // The first four bytes, the decoded size, are kept, so only decoding itself can fail.
  for (size_t i = 4; i < stored; ++i) corrupt[i] = static_cast<char>(0xee);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"shorter than the offset", "ab"},
      {"empty", ""},
      {"directory past the end", withInt32(size - 4, static_cast<uint32_t>(size))},
      {"directory before the start", withInt32(size - 4, static_cast<uint32_t>(-static_cast<int64_t>(size) - 1))},
      {"directory cut short", good.substr(0, offsetField + 2) + good.substr(size - 4)},
      {"huge stored size", withInt32(sizeField, 0xfffffff0u)},
      {"stored size past the end", withInt32(sizeField, static_cast<uint32_t>(size))},
      {"offset past the end", withInt32(offsetField, static_cast<uint32_t>(size))},
      {"negative offset with a positive directory", withInt32(offsetField, 0xfffffff0u)},
      {"stored size below the header", withInt32(sizeField, 3)},
      {"huge decoded size", withInt32(0, 0x7fffffffu)},
      {"decoded size off by one", withInt32(0, 501)},
      {"data that does not decode", corrupt},
  };
  // Every broken pack must resolve to nothing and leave no file in the extract folder, not even a
  // partial one.
  for (const Case& c : cases) {
    WriteFile("media.pak", c.bytes);
    MediaResolver resolver;
    resolver.SetPackPath("media.pak");
    EXPECT_EQ(Resolve(resolver, "a.bmp"), "") << c.what;
    EXPECT_TRUE(FilesIn(resolver.ExtractFolder()).empty()) << c.what;
  }
  // The unchanged pack does resolve.
  WriteFile("media.pak", good);
  MediaResolver resolver;
  resolver.SetPackPath("media.pak");
  EXPECT_EQ(ReadFile(Resolve(resolver, "a.bmp")), std::string(500, 'a'));
}

TEST_F(MediaResolverTest, NoPackOrAnUnusablePackPath) {
  std::filesystem::create_directories("program");
  // A pack path that fills the whole path field is treated like no pack at all.
  const std::string tooLong(MediaResolver::kPathField, 'p');
  for (const char* pack : {"", "missing.pak", "program", tooLong.c_str()}) {
    MediaResolver resolver;
    resolver.SetPackPath(pack);
    EXPECT_EQ(Resolve(resolver, "a.bmp"), "") << pack;
  }
}

TEST_F(MediaResolverTest, RequestAndResultMayShareABuffer) {
  WriteFile("media.pak", BuildPack({{"frog.bmp", "frog"}}, false).bytes);
  MediaResolver resolver;
  resolver.SetPackPath("media.pak");
  // The request is read from the same buffer the result is written into.
  char buffer[1024] = "media/frog.bmp";
  ASSERT_TRUE(resolver.Resolve(buffer, buffer));
  EXPECT_EQ(ReadFile(buffer), "frog");
  // A request that does not fit the result is refused, not cut.
  WriteFile(std::string(600, 'n'), "long");
  const std::string longName(600, 'n');
  strcpy(buffer, longName.c_str());
  // The 600-byte name exists as a plain file, but its path would not fit the 512-byte result, so
  // the lookup fails.
  EXPECT_FALSE(resolver.Resolve(buffer, buffer));
}

TEST_F(MediaResolverTest, LookupResolverWithAndWithoutStartUp) {
  WriteFile("plain.txt", "plain");
  WriteFile("media.pak", BuildPack({{"packed.txt", "packed"}}, true).bytes);
  // Before start-up: plain files only.
  EXPECT_EQ(Resolve(LookupResolver(), "plain.txt"), "plain.txt");
  EXPECT_EQ(Resolve(LookupResolver(), "packed.txt"), "");

  CreateMediaResolvers(dir_.c_str());
  // Start-up sets the pack path to the folder it was given, which is not a pack, so nothing packed
  // resolves until SetMediaPackFiles names one.
  EXPECT_EQ(LookupResolver().PackPath(), dir_);
  EXPECT_EQ(Resolve(LookupResolver(), "packed.txt"), "");
  SetMediaPackFiles("media.pak", "");
  const std::string extract = Resolve(LookupResolver(), "packed.txt");
  EXPECT_EQ(ReadFile(extract), "packed");
  const std::string privateDirectory = LookupResolver().ExtractFolder();
  // Release deletes the extract and its folder and clears the pack path again.
  ReleaseMediaResolvers();
  EXPECT_FALSE(Exists(extract));
  EXPECT_FALSE(Exists(privateDirectory));
  EXPECT_EQ(LookupResolver().PackPath(), "");
}

}  // namespace
