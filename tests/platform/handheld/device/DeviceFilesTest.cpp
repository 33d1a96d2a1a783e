// The portable code's files on the handheld: streams over the device's
// files for each fopen mode, and media lookup of plain files and of a pack
// appended to the program file, all by device paths while the host's
// working directory is somewhere else.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "netgame/HttpDownload.h"
#include "platform/handheld/DeviceErrorLog.h"
#include "platform/handheld/DeviceFiles.h"
#include "platform/handheld/FileAccess.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/files/FileCommands.h"
#include "runtime/files/FileOperations.h"
#include "runtime/files/IniStore.h"
#include "runtime/files/LineFileCache.h"
#include "runtime/files/MediaResolver.h"
#include "tests/files/TestPack.h"
#include "tests/netgame/TinyHttpServer.h"
#include "tests/platform/handheld/device/HandheldFixture.h"
#include "tools/mkpack/PackWriter.h"

namespace {

class DeviceFilesTest : public HandheldTest {
 protected:
  void SetUp() override {
    HandheldTest::SetUp();
    // The host's working directory holds none of the device's files.
    elsewhere = TemporaryDirectory() + "/elsewhere";
    std::filesystem::remove_all(elsewhere);
    std::filesystem::create_directories(elsewhere);
    previous = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere);
    strcpy(RuntimeCurrentDirectory, "\\Program Files\\Game");
    UseDeviceFiles();
  }
  void TearDown() override {
    SetFileOperations(kHostFileOperations);
    RuntimeCurrentDirectory[0] = 0;
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(elsewhere);
    HandheldTest::TearDown();
  }
  static std::string HostBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Everything a stream gives from where it stands.
  static std::string Rest(FILE* file) {
    std::string bytes;
    for (int c; (c = fgetc(file)) != EOF;) bytes += static_cast<char>(c);
    return bytes;
  }
  // The arguments after the path of the last CreateFileW call.
  static std::string LastOpenArguments() {
    const std::vector<std::string> opens = CallsTo("CreateFileW");
    if (opens.empty()) return "";
    const std::string& line = opens.back();
    const size_t start = line.find("\", ") + 3;
    return line.substr(start, line.find(')', start) - start);
  }

  // The device as set up, with at most `bytes` more for all writes (none:
  // no limit).
  void WriteLimit(const std::string& bytes) const { ResetDevice(bytes.empty() ? "" : "write-limit " + bytes); }
  size_t FilesIn(const std::string& devicePath) const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(HostPath(devicePath)),
                                             std::filesystem::directory_iterator()));
  }

  std::string elsewhere;
  std::filesystem::path previous;
};

// Each mode against a file holding "abc" (or none): the CreateFileW
// arguments it opens with, what is written ("X" at the position reached by
// seeking to `seek` from the start, -1: none) and what the file then holds.
TEST_F(DeviceFilesTest, StreamsOpenTheDeviceFileAsTheModeAsks) {
  const struct {
    const char* mode;
    bool exists;
    const char* arguments;  // access, share, disposition
    long seek;
    const char* after;      // null: the open fails
  } cases[] = {
      {"rb", true, "0x80000000, 1, 3", -1, "abc"},
      {"rb", false, "0x80000000, 1, 3", -1, nullptr},
      {"wb", true, "0x40000000, 0, 2", 0, "X"},
      {"wb", false, "0x40000000, 0, 2", 0, "X"},
      {"ab", true, "0x40000000, 0, 4", 0, "abcX"},
      {"ab", false, "0x40000000, 0, 4", 0, "X"},
      {"r+b", true, "0xc0000000, 1, 3", 1, "aXc"},
      {"w+", true, "0xc0000000, 0, 2", 0, "X"},
  };
  for (const auto& c : cases) {
    const std::string name = std::string("mode ") + c.mode + (c.exists ? " old" : " new") + ".txt";
    if (c.exists) WriteHostFile("\\Program Files\\Game\\" + name, "abc");
    FILE* file = Files().open(name.c_str(), c.mode);
    EXPECT_EQ(LastOpenArguments(), c.arguments) << c.mode;
    if (c.after == nullptr) {
      EXPECT_EQ(file, nullptr) << c.mode;
      continue;
    }
    ASSERT_NE(file, nullptr) << c.mode << " " << name;
    if (c.seek >= 0) {
      ASSERT_EQ(fseek(file, c.seek, SEEK_SET), 0);
      EXPECT_EQ(fputs("X", file), 1) << c.mode;
    } else {
      EXPECT_EQ(Rest(file), "abc");
    }
    EXPECT_EQ(fclose(file), 0);
    EXPECT_EQ(HostBytes(HostPath("\\Program Files\\Game\\" + name)), c.after) << c.mode;
  }
}

TEST_F(DeviceFilesTest, ReadStreamsSeekFromEitherEnd) {
  WriteHostFile("\\data.bin", "0123456789");
  FILE* file = Files().open("/DATA.BIN", "rb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(fseek(file, 0, SEEK_END), 0);
  EXPECT_EQ(ftell(file), 10);
  ASSERT_EQ(fseek(file, -3, SEEK_END), 0);
  EXPECT_EQ(Rest(file), "789");
  ASSERT_EQ(fseek(file, 2, SEEK_SET), 0);
  EXPECT_EQ(fgetc(file), '2');
  fclose(file);
}

// A copy onto its own source, under any spelling, is refused; a copy that
// runs out of room leaves the old target whole, and one with room replaces
// it. Nothing is left beside them.
TEST_F(DeviceFilesTest, CopiesReplaceTheTargetButNeverTheirSource) {
  WriteHostFile("\\Program Files\\Game\\a.txt", "source");
  WriteHostFile("\\Program Files\\Game\\b.txt", "a longer old target");
  for (const char* target : {"A.TXT", "\\program files\\game\\.\\a.txt", "C:/Program Files//Game/a.txt"})
    EXPECT_EQ(CopyFileCommand("a.txt", target), -1) << target;
  WriteLimit("5");
  EXPECT_EQ(CopyFileCommand("a.txt", "b.txt"), -1);
  EXPECT_EQ(HostBytes(HostPath("\\Program Files\\Game\\b.txt")), "a longer old target");
  WriteLimit("6");
  EXPECT_EQ(CopyFileCommand("a.txt", "b.txt"), 0);
  EXPECT_EQ(HostBytes(HostPath("\\Program Files\\Game\\b.txt")), "source");
  EXPECT_EQ(HostBytes(HostPath("\\Program Files\\Game\\a.txt")), "source");
  EXPECT_EQ(FilesIn("\\Program Files\\Game"), 2u);
}

// A pack appended to a program file at a device path; the plain file is
// found by a relative name from the program's folder, the entry extracted
// into the device's temporary folder and deleted through the device by the
// next lookup.
TEST_F(DeviceFilesTest, ResolverFindsPlainFilesAndProgramPackEntriesOnTheDevice) {
  const TestPack pack = BuildPack({{"frog.bmp", "packed frog"}, {"toad.wav", "packed toad"}}, true, "MZ program");
  WriteHostFile("\\Program Files\\Game\\game.exe", pack.bytes);
  WriteHostFile("\\Program Files\\Game\\frog.bmp", "plain frog");
  MediaResolver resolver;
  resolver.SetPackPath("\\Program Files\\Game\\game.exe");
  char result[MediaResolver::kResultSize];

  ASSERT_TRUE(resolver.Resolve("FROG.BMP", result));
  EXPECT_STREQ(result, "FROG.BMP") << "a plain file wins";
  EXPECT_TRUE(CallsTo("GetTempPathW").empty()) << "nothing extracted";

  ASSERT_TRUE(resolver.Resolve("media/toad.wav", result));
  const std::string extract = "\\Temp\\" + ExtractFileName("toad.wav", pack.offsets[1], pack.sizes[1]);
  EXPECT_EQ(result, extract);
  // The device's loaders and the portable ones both open it.
  HANDLE device = OpenFileWide(result, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
  ASSERT_NE(device, INVALID_HANDLE_VALUE);
  char bytes[32] = {};
  DWORD got = 0;
  ReadFile(device, bytes, sizeof bytes, &got, nullptr);
  CloseHandle(device);
  EXPECT_EQ(std::string(bytes, got), "packed toad");
  FILE* portable = Files().open(result, "rb");
  ASSERT_NE(portable, nullptr);
  EXPECT_EQ(Rest(portable), "packed toad");
  fclose(portable);
  const std::string hostExtract = root_ + "/Temp/" + ExtractFileName("toad.wav", pack.offsets[1], pack.sizes[1]);
  EXPECT_EQ(HostBytes(hostExtract), "packed toad");

  device::ClearJournal();
  ASSERT_TRUE(resolver.Resolve("frog.bmp", result));
  EXPECT_FALSE(std::filesystem::exists(hostExtract));
  const std::vector<std::string> deletes = CallsTo("DeleteFileW");
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_NE(deletes[0].find("DeleteFileW(\"" + extract + "\") = 1"), std::string::npos) << deletes[0];

  // The extract of the last lookup goes with the resolver.
  ASSERT_TRUE(resolver.Resolve("TOAD.WAV", result));
  EXPECT_TRUE(std::filesystem::exists(hostExtract));
  resolver.Close();
  EXPECT_FALSE(std::filesystem::exists(hostExtract));
  EXPECT_FALSE(resolver.Resolve("missing.bmp", result));
}

// An entry name as long as the pack tool takes is extracted on the device
// too, into its temporary folder.
TEST_F(DeviceFilesTest, TheLongestPackEntryNameIsExtractedOnTheDevice) {
  const std::string longest = std::string(kLongestPackEntryName - 4, 'n') + ".bmp";
  WriteHostFile("\\Program Files\\Game\\game.exe", BuildPack({{longest, "packed"}}, true, "MZ program").bytes);
  MediaResolver resolver;
  resolver.SetPackPath("\\Program Files\\Game\\game.exe");
  char result[MediaResolver::kResultSize];
  ASSERT_TRUE(resolver.Resolve(longest.c_str(), result));
  FILE* extract = Files().open(result, "rb");
  ASSERT_NE(extract, nullptr);
  EXPECT_EQ(Rest(extract), "packed");
  fclose(extract);
}

// A download on the handheld lands in the device's folder: the body goes to
// a part file there that replaces the target only once it is whole, so a
// failed download leaves the old file, and no part file stays behind.
TEST_F(DeviceFilesTest, DownloadsReplaceTheDeviceTargetOnlyWhenWhole) {
  const struct {
    const char* response;
    bool ok;
    const char* holds;
  } cases[] = {
      {"HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabc", true, "abc"},
      {"HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\nxyz", false, "abc"},
      {"HTTP/1.0 404 Not Found\r\n\r\nxyz", false, "abc"},
  };
  WriteHostFile("\\Program Files\\Game\\got.txt", "old");
  for (const auto& c : cases) {
    TinyServer server(DOWNLOAD_TEST_PORT, {c.response});
    ASSERT_TRUE(server.Listening());
    EXPECT_EQ(HttpGetToFile("127.0.0.1", "/got.txt", DOWNLOAD_TEST_PORT, "got.txt"), c.ok) << c.response;
    server.Finish();
    EXPECT_EQ(HostBytes(HostPath("\\Program Files\\Game\\got.txt")), c.holds) << c.response;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(HostPath("\\Program Files\\Game")),
                            std::filesystem::directory_iterator()),
              1)
        << c.response;
  }
  EXPECT_FALSE(std::filesystem::exists(elsewhere + "/got.txt"));
}

}  // namespace

namespace {

// Lines or keys of about 100 bytes each: more than 2000 bytes in all.
std::string Entry(const char* prefix, int i, char fill) { return prefix + std::to_string(i) + "=" + std::string(90, fill); }
std::string Numbered(const char* prefix, int count, char fill) {
  std::string text;
  for (int i = 0; i < count; ++i) text += Entry(prefix, i, fill) + "\r\n";
  return text;
}

// Write-backs that run out of room on the device leave the old files byte
// for byte and nothing beside them; the line get of another file answers
// that it was not opened, and the INI store drops its changes for the file
// it was asked to open. With room again the line changes are written whole.
TEST_F(DeviceFilesTest, WriteBacksOutOfRoomLeaveTheOldFilesWhole) {
  const std::string folder = "\\Program Files\\Game\\";
  WriteHostFile(folder + "save.txt", Numbered("line", 40, 'o'));
  WriteHostFile(folder + "save.ini", "[s]\r\n" + Numbered("key", 50, 'o'));
  WriteHostFile(folder + "other.txt", "x\r\n");
  const std::string newLines = Numbered("line", 40, 'n');
  for (int i = 0; i < 40; ++i) LinePutText("save.txt", i, Entry("line", i, 'n').c_str());
  OpenIniFile("save.ini");
  for (int i = 0; i < 50; ++i)
    WriteIniValueCommand("s", ("key" + std::to_string(i)).c_str(), std::string(90, 'n').c_str());

  WriteLimit("2000");
  StringValue line;
  EXPECT_EQ(LineGet("other.txt", 0, line), 3);
  ClearRuntimeError();
  OpenIniFile("other.ini");
  EXPECT_EQ(gRuntimeErrorState.errorCode, kErrorLoadFailed);
  EXPECT_STREQ(ReadIniValue("s", "key0").CStr(), "NO_DATA") << "other.ini holds nothing";
  EXPECT_EQ(HostBytes(HostPath(folder + "save.txt")), Numbered("line", 40, 'o'));
  EXPECT_EQ(HostBytes(HostPath(folder + "save.ini")), "[s]\r\n" + Numbered("key", 50, 'o'));
  EXPECT_EQ(FilesIn(folder), 3u);

  WriteLimit("");
  EXPECT_EQ(LineGet("other.txt", 0, line), 0);
  EXPECT_STREQ(line.CStr(), "x");
  OpenIniFile("other.ini");
  EXPECT_EQ(HostBytes(HostPath(folder + "save.txt")), newLines);
  EXPECT_EQ(HostBytes(HostPath(folder + "save.ini")), "[s]\r\n" + Numbered("key", 50, 'o'));
  EXPECT_EQ(FilesIn(folder), 3u);
  FlushLineFile();
}

// The error log shares the device's storage with the program's files: a
// write-back that runs out of room gives the room back when its new file is
// removed, so the log still records the failure.
TEST_F(DeviceFilesTest, AWriteBackOutOfRoomIsLoggedOnTheFullDevice) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string folder = "\\Program Files\\Game\\";
  WriteHostFile(folder + "save.txt", Numbered("line", 40, 'o'));
  EXPECT_EXIT(
      {
        UseDeviceErrorLog();
        for (int i = 0; i < 40; ++i) LinePutText("save.txt", i, Entry("line", i, 'n').c_str());
        WriteLimit("1000");
        FlushLineFile();
        exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(HostBytes(HostPath("\\Temp\\ErrorLog.txt")), "# write failed: save.txt\r\n");
  EXPECT_EQ(HostBytes(HostPath(folder + "save.txt")), Numbered("line", 40, 'o'));
}

// A whole body over an old target of 1200 bytes, with room for none, part or
// all of it: the target holds the old bytes or the new ones, never a mix or
// nothing, and the answer says which.
TEST_F(DeviceFilesTest, DownloadsOutOfRoomLeaveTheOldTargetWhole) {
  const std::string target = "\\Program Files\\Game\\got.bin";
  const std::string old(1200, 'o'), body(1200, 'n');
  for (const char* limit : {"0", "600", "1199", "1200", "1800", "2399"}) {
    WriteHostFile(target, old);
    WriteLimit(limit);
    TinyServer server(DOWNLOAD_TEST_PORT, {"HTTP/1.0 200 OK\r\nContent-Length: 1200\r\n\r\n" + body});
    ASSERT_TRUE(server.Listening());
    const bool whole = HttpGetToFile("127.0.0.1", "/got.bin", DOWNLOAD_TEST_PORT, "got.bin");
    server.Finish();
    EXPECT_EQ(whole, std::stoi(limit) >= 1200) << limit;
    EXPECT_EQ(HostBytes(HostPath(target)), whole ? body : old) << limit;
    EXPECT_EQ(FilesIn("\\Program Files\\Game"), 1u) << limit;
  }
}

}  // namespace
