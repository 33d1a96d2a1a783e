// What a whole-file write may replace, held to one rule on the desktop's
// files and on the handheld's: a file or a missing name is written whole; a
// folder, a file this program may not write, or a write that runs out of
// room leaves everything as it was, answers failure and logs the name; a
// link is written through to the file it leads to; a name that exists only
// under another case is that file, and of two names that differ only in
// case the one named is replaced; paths as long as the platform allows are
// written; the new file has the old one's permissions. Both tables work on
// the same host folder, the handheld's through the emulated device whose
// root holds it.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/handheld/DeviceFiles.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/files/FileOperations.h"
#include "runtime/files/WholeFileWrite.h"
#include "tests/files/FileSizeLimit.h"
#include "tests/files/OrdinaryUser.h"
#include "tests/platform/handheld/DeviceRootFixture.h"

namespace {

// The whole test program runs as an ordinary user when it can.
const bool kAsOrdinaryUser = (RunAsOrdinaryUser(), true);

namespace fs = std::filesystem;

// Every entry under a folder: a file's bytes ("<new>" for the new ones),
// "<folder>" or "-> " and a link's target.
using Tree = std::map<std::string, std::string>;
const std::string kFolder = "<folder>";
const std::string kNewMark = "<new>";
const std::string kOld = "old";
const std::string kNew(3000, 'n');
// Room for far less than the new bytes (and for the log's line).
constexpr size_t kRoom = 1000;
// A file whose device path (\work\, the folder, \ and deep.txt) is 259
// units long: as long as the device lets a path be, with no room for a
// longer name beside it.
const std::string kDeepFolder(259 - 6 - 9, 'd');
const std::string kDeepTarget = kDeepFolder + "/deep.txt";

enum class Arrange {
  kNothing, kFile, kFolder, kReadOnly, kLink, kLinkToFolder, kLinkLoop, kOtherCase, kFull,
  kCaseSiblings, kDeepFile, kDeepNothing, kPrivateFile, kGroupFile,
};

struct Case {
  const char* name;
  Arrange arrange;
  const char* target;
  bool replaced;
  Tree after;
  // The permissions the target ends with, when the row names them.
  fs::perms mode = fs::perms::unknown;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case kCases[] = {
    {"PlainFile", Arrange::kFile, "t.txt", true, {{"t.txt", kNewMark}}},
    {"MissingTarget", Arrange::kNothing, "t.txt", true, {{"t.txt", kNewMark}}},
    {"Folder", Arrange::kFolder, "d", false, {{"d", kFolder}, {"d/keep.txt", "keep"}}},
    {"ReadOnly", Arrange::kReadOnly, "t.txt", false, {{"t.txt", kOld}}},
    {"Link",
     Arrange::kLink,
     "l.txt",
     true,
     {{"l.txt", "-> real/r.txt"}, {"real", kFolder}, {"real/r.txt", kNewMark}}},
    {"LinkToFolder", Arrange::kLinkToFolder, "l", false, {{"l", "-> d"}, {"d", kFolder}, {"d/keep.txt", "keep"}}},
    {"LinkLoop", Arrange::kLinkLoop, "a", false, {{"a", "-> b"}, {"b", "-> a"}}},
    {"OtherCase", Arrange::kOtherCase, "other.txt", true, {{"Other.TXT", kNewMark}}},
    {"FullStorage", Arrange::kFull, "t.txt", false, {{"t.txt", kOld}}},

    // Names that differ only in case, folders as deep as the device's paths
    // reach, and the old file's permissions.
    {"CaseSiblings", Arrange::kCaseSiblings, "b.txt", true, {{"b.txt", kNewMark}, {"B.TXT", "upper"}}},
    {"DeepFile", Arrange::kDeepFile, kDeepTarget.c_str(), true, {{kDeepFolder, kFolder}, {kDeepTarget, kNewMark}}},
    {"DeepNothing", Arrange::kDeepNothing, kDeepTarget.c_str(), true,
     {{kDeepFolder, kFolder}, {kDeepTarget, kNewMark}}},
    {"PrivateFile", Arrange::kPrivateFile, "t.txt", true, {{"t.txt", kNewMark}},
     fs::perms::owner_read | fs::perms::owner_write},
    {"GroupFile", Arrange::kGroupFile, "t.txt", true, {{"t.txt", kNewMark}},
     fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write},
};

class WriteContractTest : public DeviceRootTest, public testing::WithParamInterface<std::tuple<bool, Case>> {
 protected:
  bool Handheld() const { return std::get<0>(GetParam()); }
  const Case& TheCase() const { return std::get<1>(GetParam()); }

  void SetUp() override {
    DeviceRootTest::SetUp();
    folder_ = root_ + "/work";
    fs::create_directories(folder_);
    DeleteErrorLog();
    if (Handheld()) UseDeviceFiles();
  }
  void TearDown() override {
    limit_.reset();
    SetFileOperations(kHostFileOperations);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // The name the runtime is given for an entry of the folder.
  std::string RuntimeName(const std::string& entry) const {
    if (!Handheld()) return folder_ + "/" + entry;
    std::string name = "\\work\\" + entry;
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
  }
  std::string Host(const std::string& entry) const { return folder_ + "/" + entry; }
  void Put(const std::string& entry, const std::string& bytes) const {
    fs::create_directories(fs::path(Host(entry)).parent_path());
    std::ofstream(Host(entry), std::ios::binary) << bytes;
  }
  void LimitStorage() {
    if (Handheld())
      ResetDevice("write-limit " + std::to_string(kRoom));
    else
      limit_.emplace(kRoom);
  }

  // The host's names as they are: a write on either platform keeps the name
  // of the file it replaces.
  Tree Snapshot() const {
    Tree tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
      std::string name = entry.path().lexically_relative(folder_).string();
      if (entry.is_symlink())
        tree[name] = "-> " + fs::read_symlink(entry.path()).string();
      else if (entry.is_directory())
        tree[name] = kFolder;
      else
        tree[name] = HostBytes(entry.path()) == kNew ? kNewMark : HostBytes(entry.path());
    }
    return tree;
  }
  static std::string HostBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::ifstream in(ErrorLogPath());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::string folder_;
  std::optional<FileSizeLimit> limit_;
};

TEST_P(WriteContractTest, ReplacesOnlyWhatTheRuleAllows) {
  const Case& c = TheCase();
  const bool linked = c.arrange == Arrange::kLink || c.arrange == Arrange::kLinkToFolder ||
                      c.arrange == Arrange::kLinkLoop;
  if (linked && Handheld()) GTEST_SKIP() << "the handheld's storage has no links";
  switch (c.arrange) {
    case Arrange::kNothing:
      break;
    case Arrange::kFile:
      Put("t.txt", kOld);
      break;
    case Arrange::kFolder:
      Put("d/keep.txt", "keep");
      break;
    case Arrange::kReadOnly:
      if (!OrdinaryUserMissing().empty()) GTEST_SKIP() << OrdinaryUserMissing();
      Put("t.txt", kOld);
      fs::permissions(Host("t.txt"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      break;
    case Arrange::kLink:
      Put("real/r.txt", kOld);
      fs::create_symlink("real/r.txt", Host("l.txt"));
      break;
    case Arrange::kLinkToFolder:
      Put("d/keep.txt", "keep");
      fs::create_symlink("d", Host("l"));
      break;
    case Arrange::kLinkLoop:
      fs::create_symlink("b", Host("a"));
      fs::create_symlink("a", Host("b"));
      break;
    case Arrange::kOtherCase:
      Put("Other.TXT", kOld);
      break;
    case Arrange::kFull:
      Put("t.txt", kOld);
      LimitStorage();
      break;
    case Arrange::kCaseSiblings:
      Put("b.txt", kOld);
      Put("B.TXT", "upper");
      break;
    case Arrange::kDeepFile:
      Put(kDeepTarget, kOld);
      break;
    case Arrange::kDeepNothing:
      fs::create_directories(Host(kDeepFolder));
      break;
    case Arrange::kPrivateFile:
    case Arrange::kGroupFile:
      Put("t.txt", kOld);
      fs::permissions(Host("t.txt"), c.mode);
      break;
  }
  const std::string target = RuntimeName(c.target);
  EXPECT_EQ(SaveWholeFile(target.c_str(), kNew.data(), kNew.size()), c.replaced);
  limit_.reset();
  EXPECT_EQ(Snapshot(), c.after);
  if (c.mode != fs::perms::unknown) EXPECT_EQ(fs::status(Host(c.target)).permissions(), c.mode);
  for (const auto& entry : fs::recursive_directory_iterator(root_))
    EXPECT_NE(entry.path().filename().string().rfind(".part", 0), 0u) << entry.path() << " left behind";
  const std::vector<std::string> refusal = {"# write failed: " + target + "\r"};
  EXPECT_EQ(LogLines(), c.replaced ? std::vector<std::string>() : refusal);
}

std::string CaseName(const testing::TestParamInfo<std::tuple<bool, Case>>& info) {
  return std::string(std::get<0>(info.param) ? "Handheld" : "Desktop") + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(BothTables, WriteContractTest,
                         testing::Combine(testing::Bool(), testing::ValuesIn(kCases)), CaseName);

}  // namespace
