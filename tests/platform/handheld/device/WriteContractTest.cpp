// What a whole-file write may replace, held to one rule on the desktop's
// files and on the handheld's: a file or a missing name is written whole; a
// folder, a file this program may not write, or a write that runs out of
// room leaves everything as it was, answers failure and logs the name; a
// link is written through to the file it leads to; a name that exists only
// under another case is that file, and of two names that differ only in
// case the one named is replaced; paths as long as the platform allows are
// written; the new file has the old one's permissions. Both tables work on
// the same host folder, the handheld's through the emulated device whose
// root holds it. A replace also leaves the file its owner's and lets nobody
// read it who could not read the old one, by its group or its ACL; on the
// desktop it follows a link only where the system's open would.
#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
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
#include "tests/ScopedSetting.h"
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
  kNothing, kFile, kFolder, kReadOnly, kLink, kLinkToFolder, kLinkLoop, kLinkedFolder, kOtherCase, kFull,
  kCaseSiblings, kDeepFile, kDeepNothing, kPrivateFile, kGroupFile,
  // Owners, groups, ACLs and (on the desktop) links in shared folders; the
  // superuser arranges what the writer may not.
  kOtherUsersFile, kWrittenBySuperuser, kSetGroupFolder, kGroupNotTheWriters, kAccessAcl, kDenyingAcl,
  kFolderDefaultAcl, kAclOfGroupNotTheWriters, kStickyLinkOfAnother, kStickyLinkOfFolderOwner,
  kStickyFolderLinkOfAnother,
};

// Somebody who is neither the writer nor the superuser.
constexpr uint32_t kSomebodyElse = 12345;

// An ACL as the system stores it in its extended attribute: a version, then
// each entry's tag, permissions and user or group, little-endian, in the
// order of their tags.
enum AclTag : uint16_t { kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20 };
struct AclEntry {
  AclTag tag;
  uint16_t permissions;
  uint32_t id = 0xFFFFFFFF;
};
std::string AclBytes(std::initializer_list<AclEntry> entries) {
  std::string bytes;
  auto put = [&bytes](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(2, 4);
  for (const AclEntry& e : entries) {
    put(e.tag, 2);
    put(e.permissions, 2);
    put(e.id, 4);
  }
  return bytes;
}
// The owner reads and writes, somebody else reads, the owning group nothing:
// mode 0640, whose group bits are the mask.
const std::string kAccessAclBytes =
    AclBytes({{kUserObj, 6}, {kUser, 4, kSomebodyElse}, {kGroupObj, 0}, {kMask, 4}, {kOther, 0}});
// Everybody reads but somebody else: mode 0644, with an entry that keeps
// that user out.
const std::string kDenyingAclBytes =
    AclBytes({{kUserObj, 6}, {kUser, 0, kSomebodyElse}, {kGroupObj, 4}, {kMask, 4}, {kOther, 4}});
// What a new file of a folder takes: somebody else reads and writes.
const std::string kDefaultAclBytes =
    AclBytes({{kUserObj, 7}, {kUser, 6, kSomebodyElse}, {kGroupObj, 0}, {kMask, 6}, {kOther, 0}});
constexpr const char kAccessAclName[] = "system.posix_acl_access";

// Whose a desktop file is: the writer's (the ordinary user the test runs
// as) or the superuser's.
enum class Id { kWriter, kSuperuser };
// What a desktop row expects of one file's owner, group and permissions.
struct Access {
  const char* entry = nullptr;  // null: nothing to look at
  mode_t mode = 0;
  Id owner = Id::kWriter;
  Id group = Id::kWriter;
  const std::string* acl = nullptr;  // the ACL the row arranged, else none
};

struct Case {
  const char* name;
  Arrange arrange;
  const char* target;
  bool replaced;
  Tree after;
  Access access = {};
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
    {"LinkedFolder",
     Arrange::kLinkedFolder,
     "l/r.txt",
     true,
     {{"l", "-> real"}, {"real", kFolder}, {"real/r.txt", kNewMark}}},
    {"OtherCase", Arrange::kOtherCase, "other.txt", true, {{"Other.TXT", kNewMark}}},
    {"FullStorage", Arrange::kFull, "t.txt", false, {{"t.txt", kOld}}},

    // Another user's file is not taken over; the superuser gives it
    // back to its owner.
    {"OtherUsersFile",
     Arrange::kOtherUsersFile,
     "t.txt",
     false,
     {{"t.txt", kOld}},
     {"t.txt", 0666, Id::kSuperuser, Id::kSuperuser}},
    {"WrittenBySuperuser", Arrange::kWrittenBySuperuser, "t.txt", true, {{"t.txt", kNewMark}}, {"t.txt", 0640}},
    // The folder's inherited group does not get to read the file.
    {"SetGroupFolder",
     Arrange::kSetGroupFolder,
     "g/t.txt",
     true,
     {{"g", kFolder}, {"g/t.txt", kNewMark}},
     {"g/t.txt", 0640}},
    // A group the writer cannot give the new file costs what that
    // group and the others did not both have: the old group's members, now
    // others, do not read it.
    {"GroupNotTheWriters", Arrange::kGroupNotTheWriters, "t.txt", true, {{"t.txt", kNewMark}}, {"t.txt", 0600}},
    // An ACL that keeps the owning group or a user out goes on keeping them
    // out; a folder's default ACL lets nobody in whom the old file kept out.
    {"AccessAcl",
     Arrange::kAccessAcl,
     "t.txt",
     true,
     {{"t.txt", kNewMark}},
     {"t.txt", 0640, Id::kWriter, Id::kWriter, &kAccessAclBytes}},
    {"DenyingAcl",
     Arrange::kDenyingAcl,
     "t.txt",
     true,
     {{"t.txt", kNewMark}},
     {"t.txt", 0644, Id::kWriter, Id::kWriter, &kDenyingAclBytes}},
    {"FolderDefaultAcl",
     Arrange::kFolderDefaultAcl,
     "a/t.txt",
     true,
     {{"a", kFolder}, {"a/t.txt", kNewMark}},
     {"a/t.txt", 0640}},
    // A file whose ACL entry for its group would pass to another group is
    // not replaced.
    {"AclOfGroupNotTheWriters",
     Arrange::kAclOfGroupNotTheWriters,
     "t.txt",
     false,
     {{"t.txt", kOld}},
     {"t.txt", 0640, Id::kWriter, Id::kSuperuser, &kAccessAclBytes}},
    // Desktop: in a sticky folder anybody may write, a link is followed only
    // when the writer or the folder's owner made it.
    {"StickyLinkOfAnother",
     Arrange::kStickyLinkOfAnother,
     "s/l.txt",
     false,
     {{"s", kFolder}, {"s/l.txt", "-> ../real/r.txt"}, {"real", kFolder}, {"real/r.txt", kOld}}},
    {"StickyLinkOfFolderOwner",
     Arrange::kStickyLinkOfFolderOwner,
     "s/l.txt",
     true,
     {{"s", kFolder}, {"s/l.txt", "-> ../real/r.txt"}, {"real", kFolder}, {"real/r.txt", kNewMark}}},
    // The same holds for a link to a folder on the way to the file.
    {"StickyFolderLinkOfAnother",
     Arrange::kStickyFolderLinkOfAnother,
     "s/d/r.txt",
     false,
     {{"s", kFolder}, {"s/d", "-> ../real"}, {"real", kFolder}, {"real/r.txt", kOld}}},

    // Names that differ only in case, folders as deep as the device's paths
    // reach, and the old file's permissions.
    {"CaseSiblings", Arrange::kCaseSiblings, "b.txt", true, {{"b.txt", kNewMark}, {"B.TXT", "upper"}}},
    {"DeepFile", Arrange::kDeepFile, kDeepTarget.c_str(), true, {{kDeepFolder, kFolder}, {kDeepTarget, kNewMark}}},
    {"DeepNothing", Arrange::kDeepNothing, kDeepTarget.c_str(), true,
     {{kDeepFolder, kFolder}, {kDeepTarget, kNewMark}}},
    {"PrivateFile", Arrange::kPrivateFile, "t.txt", true, {{"t.txt", kNewMark}}, {"t.txt", 0600}},
    {"GroupFile", Arrange::kGroupFile, "t.txt", true, {{"t.txt", kNewMark}}, {"t.txt", 0660}},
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
    // Links the superuser arranged in a sticky folder are only its to remove.
    bool superuser = false;
    const ScopedSetting asSuperuser = SuperuserForScope(&superuser);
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

  // Arranges one of the rows of owners, groups, ACLs and shared folders; the
  // reason when it cannot be here. The handheld's files keep their host
  // owner, group, permissions and ACLs, but it has no links.
  std::string ArrangeOwners(Arrange arrange) const {
    const bool links = arrange == Arrange::kStickyLinkOfAnother || arrange == Arrange::kStickyLinkOfFolderOwner ||
                       arrange == Arrange::kStickyFolderLinkOfAnother;
    if (Handheld() && links) return "the handheld's storage has no links";
    const bool acl =
        arrange == Arrange::kAccessAcl || arrange == Arrange::kDenyingAcl || arrange == Arrange::kFolderDefaultAcl;
    if (acl) return ArrangeAcl(arrange);
    if (!OrdinaryUserMissing().empty()) return OrdinaryUserMissing();
    const uid_t writer = geteuid();
    const gid_t writerGroup = getegid();
    bool superuser = false;
    const ScopedSetting asSuperuser = SuperuserForScope(&superuser);
    if (!superuser) return "the superuser arranges this row, and the test does not run as the superuser";
    switch (arrange) {
      case Arrange::kOtherUsersFile:
        Put("t.txt", kOld);
        Own("t.txt", 0, 0, 0666);
        break;
      case Arrange::kWrittenBySuperuser:
        Put("t.txt", kOld);
        Own("t.txt", writer, writerGroup, 0640);
        break;
      case Arrange::kSetGroupFolder:
        fs::create_directories(Host("g"));
        Own("g", writer, 0, 02770);
        Put("g/t.txt", kOld);
        Own("g/t.txt", writer, writerGroup, 0640);
        break;
      case Arrange::kGroupNotTheWriters:
        Put("t.txt", kOld);
        Own("t.txt", writer, 0, 0604);
        break;
      case Arrange::kAclOfGroupNotTheWriters:
        Put("t.txt", kOld);
        Own("t.txt", writer, 0, 0640);
        return SetAcl("t.txt", kAccessAclName, kAccessAclBytes);
      case Arrange::kStickyLinkOfAnother:
      case Arrange::kStickyLinkOfFolderOwner:
      case Arrange::kStickyFolderLinkOfAnother: {
        Put("real/r.txt", kOld);
        Own("real", writer, writerGroup, 0755);
        Own("real/r.txt", writer, writerGroup, 0644);
        fs::create_directories(Host("s"));
        Own("s", 0, 0, 01777);
        const bool toFolder = arrange == Arrange::kStickyFolderLinkOfAnother;
        const std::string link = toFolder ? "s/d" : "s/l.txt";
        fs::create_symlink(toFolder ? "../real" : "../real/r.txt", Host(link));
        if (arrange == Arrange::kStickyLinkOfFolderOwner) break;
        if (lchown(Host(link).c_str(), kSomebodyElse, kSomebodyElse) != 0) return "cannot give a link away";
        break;
      }
      default:
        break;
    }
    return "";
  }
  // The writer sets ACLs on its own files where the file system keeps them.
  std::string ArrangeAcl(Arrange arrange) const {
    if (arrange != Arrange::kFolderDefaultAcl) {
      Put("t.txt", kOld);
      return SetAcl("t.txt", kAccessAclName, arrange == Arrange::kAccessAcl ? kAccessAclBytes : kDenyingAclBytes);
    }
    fs::create_directories(Host("a"));
    if (std::string missing = SetAcl("a", "system.posix_acl_default", kDefaultAclBytes); !missing.empty())
      return missing;
    // The old file took the folder's ACL when it was made; it is dropped.
    Put("a/t.txt", kOld);
    removexattr(Host("a/t.txt").c_str(), kAccessAclName);
    chmod(Host("a/t.txt").c_str(), 0640);
    return "";
  }
  std::string SetAcl(const std::string& entry, const char* attribute, const std::string& bytes) const {
    if (setxattr(Host(entry).c_str(), attribute, bytes.data(), bytes.size(), 0) == 0) return "";
    return std::string("the file system here keeps no ACLs: ") + strerror(errno);
  }
  void Own(const std::string& entry, uid_t owner, gid_t group, mode_t mode) const {
    ASSERT_EQ(chown(Host(entry).c_str(), owner, group), 0) << entry;
    ASSERT_EQ(chmod(Host(entry).c_str(), mode), 0) << entry;
  }
  // A file's owner, group, permissions and ACL as a row states them.
  std::string AccessOf(const std::string& entry) const {
    struct stat info {};
    if (lstat(Host(entry).c_str(), &info) != 0) return "missing";
    // The writer's ids are the process's own, the superuser's 0.
    auto who = [](unsigned id, unsigned writer) {
      if (id == writer) return std::string("writer");
      if (id == 0) return std::string("superuser");
      return std::to_string(id);
    };
    std::string acl(4096, '\0');
    const ssize_t size = getxattr(Host(entry).c_str(), kAccessAclName, acl.data(), acl.size());
    acl.resize(size > 0 ? static_cast<size_t>(size) : 0);
    char mode[8];
    snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    return std::string(mode) + " owner " + who(info.st_uid, geteuid()) + " group " + who(info.st_gid, getegid()) +
           AclName(acl);
  }
  static std::string Stated(const Access& access) {
    char mode[8];
    snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(access.mode));
    const char* names[] = {"writer", "superuser"};
    return std::string(mode) + " owner " + names[static_cast<int>(access.owner)] + " group " +
           names[static_cast<int>(access.group)] + AclName(access.acl != nullptr ? *access.acl : "");
  }
  static std::string AclName(const std::string& acl) {
    if (acl.empty()) return " no ACL";
    if (acl == kAccessAclBytes) return " the ACL letting somebody else read";
    if (acl == kDenyingAclBytes) return " the ACL keeping somebody else out";
    return " another ACL";
  }

  std::string folder_;
  std::optional<FileSizeLimit> limit_;
};

TEST_P(WriteContractTest, ReplacesOnlyWhatTheRuleAllows) {
  const Case& c = TheCase();
  const bool linked = c.arrange == Arrange::kLink || c.arrange == Arrange::kLinkToFolder ||
                      c.arrange == Arrange::kLinkLoop || c.arrange == Arrange::kLinkedFolder;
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
    case Arrange::kLinkedFolder:
      Put("real/r.txt", kOld);
      fs::create_symlink("real", Host("l"));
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
      chmod(Host("t.txt").c_str(), c.access.mode);
      break;
    case Arrange::kOtherUsersFile:
    case Arrange::kWrittenBySuperuser:
    case Arrange::kSetGroupFolder:
    case Arrange::kGroupNotTheWriters:
    case Arrange::kAccessAcl:
    case Arrange::kDenyingAcl:
    case Arrange::kFolderDefaultAcl:
    case Arrange::kAclOfGroupNotTheWriters:
    case Arrange::kStickyLinkOfAnother:
    case Arrange::kStickyLinkOfFolderOwner:
    case Arrange::kStickyFolderLinkOfAnother:
      if (const std::string missing = ArrangeOwners(c.arrange); !missing.empty()) GTEST_SKIP() << missing;
      break;
  }
  const std::string target = RuntimeName(c.target);
  {
    bool superuser = false;
    std::optional<ScopedSetting> asSuperuser;
    if (c.arrange == Arrange::kWrittenBySuperuser) asSuperuser.emplace(SuperuserForScope(&superuser));
    EXPECT_EQ(SaveWholeFile(target.c_str(), kNew.data(), kNew.size()), c.replaced);
  }
  limit_.reset();
  EXPECT_EQ(Snapshot(), c.after);
  for (const auto& entry : fs::recursive_directory_iterator(root_))
    EXPECT_NE(entry.path().filename().string().rfind(".part", 0), 0u) << entry.path() << " left behind";
  if (c.access.entry != nullptr) {
    EXPECT_EQ(AccessOf(c.access.entry), Stated(c.access)) << c.access.entry;
  }
  const std::vector<std::string> refusal = {"# write failed: " + target + "\r"};
  EXPECT_EQ(LogLines(), c.replaced ? std::vector<std::string>() : refusal);
}

std::string CaseName(const testing::TestParamInfo<std::tuple<bool, Case>>& info) {
  return std::string(std::get<0>(info.param) ? "Handheld" : "Desktop") + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(BothTables, WriteContractTest,
                         testing::Combine(testing::Bool(), testing::ValuesIn(kCases)), CaseName);

}  // namespace
