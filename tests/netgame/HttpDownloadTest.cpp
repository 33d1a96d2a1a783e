// The HTTP download against a tiny server on loopback run by the test, and
// the request and response handling on their own.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "compat/netlib/NetLibTestHooks.h"
#include "netgame/HttpDownload.h"
#include "runtime/core/ErrorLog.h"
#include "tests/HangGuard.h"
#include "tests/files/FileSizeLimit.h"
#include "tests/netgame/NetTestSupport.h"
#include "tests/netgame/TinyHttpServer.h"

namespace {

// A complete response with no Content-Length, so the body "abc" ends only where the stream does;
// with a held stream the download keeps waiting, as WaitsWhileTheServerKeepsTheStreamOpen checks.
constexpr const char* kAbcResponse = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nabc";

// Uses $TMPDIR when it is set and /tmp otherwise. The name is joined on unchanged, so every call
// with the same name gives the same path, and files made here are not removed by the test.
std::string TempPath(const char* name) {
  const char* dir = getenv("TMPDIR");
  return std::string(dir != nullptr ? dir : "/tmp") + "/" + name;
}

// Reads the file as raw bytes. A file that cannot be opened reads as an empty string, so a deleted
// error log compares equal to "" in the tests that expect no log line.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// A fresh directory of this test's own holding one target file with the
// given content; it and what is left in it go at the end.
class TargetFolder {
 public:
  // mkdtemp replaces the six X's in place, which needs the writable buffer that data() gives, and
  // creates the folder. Only on success does folder_ take the path. The target is then filled with
  // the given content, so a test can tell an untouched target from a replaced one.
  explicit TargetFolder(const std::string& content) {
    std::string pattern = TempPath("download-XXXXXX");
    if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    std::ofstream(Target(), std::ios::binary) << content;
  }
  // remove_all takes the target and any strays with the folder, so a case that leaves files behind
  // does not disturb the next case.
  ~TargetFolder() { std::filesystem::remove_all(folder_); }
  std::string Target() const { return folder_ + "/target.txt"; }
  // Names in the folder besides the target: what a download left behind.
  std::vector<std::string> Strays() const {
    // Every entry except target.txt counts, so any file the download left beside the target is
    // reported, whatever its name.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      if (entry.path().filename() != "target.txt") names.push_back(entry.path().filename());
    return names;
  }

 private:
  std::string folder_;
};

// Every download test leaves no socket group behind, whichever way the
// download ended, and the quiet spell as it was, whichever way the test did.
class HttpDownload : public ::testing::Test {
 protected:
  // Records how many socket groups are still undestroyed before the test, so that groups left over
  // from earlier tests do not count against this one.
  void SetUp() override { groupsBefore_ = NetlibGroupsNotDestroyed(); }
  void TearDown() override {
    // Runs even after a failed ASSERT ends the test, so a shortened quiet spell set by one test
    // never carries into the next. It is restored before the group check.
    SetQuietSpell(kQuietSpellMs);
    EXPECT_EQ(NetlibGroupsNotDestroyed(), groupsBefore_) << "a socket group was not destroyed";
  }

  // Long enough for a loopback server's pauses between pieces, short
  // enough that tests of silence do not wait the full spell.
  static constexpr int kShortQuietMs = 1000;

 private:
  // The undestroyed-group count taken in SetUp.
  int groupsBefore_ = 0;
};

// Makes one library call fail while it lives.
class FailingCall {
 public:
  // The hook is told to fail every call of this kind with the given error until the destructor
  // passes NL_NO_ERROR. Copies are deleted so that the reset happens exactly once.
  FailingCall(NetlibCall call, NLenum error) : call_(call) { NetlibFailCalls(call, error); }
  ~FailingCall() { NetlibFailCalls(call_, NL_NO_ERROR); }
  FailingCall(const FailingCall&) = delete;
  FailingCall& operator=(const FailingCall&) = delete;

 private:
  NetlibCall call_;
};

// A plain successful download: the target is replaced by the body, made with the usual create
// mode, and the request goes out byte for byte as expected.
TEST_F(HttpDownload, WritesTheBodyAndSendsTheRequest) {
  const NLushort port = TestPort(80);
  TinyServer server(port, {kAbcResponse});
  ASSERT_TRUE(server.Listening());
  TargetFolder folder("old content");
  const std::string file = folder.Target();
  // The target is removed first, so the download must create the file itself and its mode comes
  // from that create.
  std::filesystem::remove(file);
  // The mask is pinned to 022 so that the expected mode does not depend on the environment, and
  // the old mask is put back straight after.
  const mode_t mask = umask(022);
  EXPECT_EQ(HttpGetCommand("127.0.0.1", "/files/abc.txt", port, file.c_str()), 1);
  umask(mask);
  // Finish comes before the request is read, so the server has taken everything the download sent.
  server.Finish();
  EXPECT_EQ(ReadFile(file), "abc");
  // Made as a plain create makes it: readable by all under the mask 022.
  struct stat made {};
  ASSERT_EQ(stat(file.c_str(), &made), 0);
  // A create with mode 0666 under mask 022 gives 0666 & ~022 = 0644.
  EXPECT_EQ(made.st_mode & 0777, 0644u);
  EXPECT_TRUE(folder.Strays().empty());
  // The exact bytes: HTTP/1.0, no blank after "Host:", and a single empty line ending the request.
  EXPECT_EQ(server.Request(),
            "GET /files/abc.txt HTTP/1.0\r\nHost:127.0.0.1\r\nAccept: */*\r\nUser-Agent: Corvane game\r\n\r\n");
}

// Letters repeating with period 23, e.g. index 25 gives 'a' + 2 = 'c'. A period that does not line
// up with buffer sizes makes a lost, repeated or reordered chunk at a boundary change the content.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
  return bytes;
}

TEST_F(HttpDownload, ResponsesArrivingInPieces) {
  // Each piece is sent on its own after a pause, so it arrives in reads of its own.
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
    std::string body;
  };
  // Three full buffers plus 123 bytes, so the body needs at least four reads.
  const std::string big = Pattern(3 * kHttpBufferSize + 123);
  const Case cases[] = {
      {"header end split between reads", {"HTTP/1.0 200 OK\r\nX: y\r\n", "\r\nbody\r\n\r\nmore"}, "body\r\n\r\nmore"},
      {"LF-only header lines", {"HTTP/1.0 200 OK\nContent-Type: text/plain\n\nabc\r\n"}, "abc\r\n"},
      {"LF-only empty line split between reads", {"HTTP/1.0 200 OK\nX: y\n", "\nbody\n\n"}, "body\n\n"},
      {"body split across reads", {"HTTP/1.0 200 OK\r\n\r\nfirst ", "second ", "\r\n", "third"},
       "first second \r\nthird"},
      {"body larger than the read buffer", {"HTTP/1.0 200 OK\r\n\r\n" + big}, big},
      {"Content-Length split between reads", {"HTTP/1.0 200 OK\r\nContent-Le", "ngth: 7\r\n\r\nabc", "defg"},
       "abcdefg"},
      {"bytes after Content-Length are not part of the body",
       {"HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabc", "trailing junk"}, "abc"},
      {"Content-Length over several reads", {"HTTP/1.0 200 OK\r\nContent-Length: 9999\r\n\r\n" + big}, big.substr(0, 9999)},
  };
  // Each case gets its own port, 100 + n, so no case connects to a listener left from the case
  // before.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NLushort port = TestPort(100 + n++);
    TinyServer server(port, c.pieces);
    ASSERT_TRUE(server.Listening());
    TargetFolder folder("old content");
    EXPECT_EQ(HttpGetCommand("localhost", "/", port, folder.Target().c_str()), 1);
    // Compared with == inside EXPECT_TRUE, so a failure prints only the size and not a body
    // several buffers long.
    EXPECT_TRUE(ReadFile(folder.Target()) == c.body) << "size " << ReadFile(folder.Target()).size();
    EXPECT_TRUE(folder.Strays().empty());
  }
}

TEST_F(HttpDownload, WaitsWhileTheServerKeepsTheStreamOpen) {
  const NLushort port = TestPort(81);
  // kHold sends the response and then keeps the connection open.
  TinyServer server(port, {kAbcResponse}, Ending::kHold);
  ASSERT_TRUE(server.Listening());
  const std::string file = TempPath("held.txt");
  // The download runs on its own thread so that the test can see it still waiting while the server
  // holds the stream.
  auto download = std::async(std::launch::async, [&] { return HttpGetCommand("127.0.0.1", "/", port, file.c_str()); });
  ASSERT_TRUE(server.WaitUntilDelivered());
  // A zero wait only looks at the state: since the response has no length, the download must not
  // return until the stream ends.
  EXPECT_EQ(download.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
      << "the body arrived, but the stream has not ended";
  server.Finish();  // the server closes its end
  // The 60-second bound keeps a download that never notices the close from hanging the test.
  ASSERT_EQ(download.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  EXPECT_EQ(download.get(), 1);
  EXPECT_EQ(ReadFile(file), "abc");
}

TEST_F(HttpDownload, FailuresAnswerZeroLogTheirReasonAndLeaveTheTargetAsItWas) {
  // Responses that are refused as soon as their header has ended come with
  // the stream held open: waiting on for more would end in a stall instead.
  SetQuietSpell(kShortQuietMs);
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
    Ending ending;
    const char* log;  // before HOSTPATH
  };
  // A single header line of more than 256 KiB.
  const std::string longLine = "X-Long: " + std::string(256 * 1024, 'a') + "\r\n";
  const Case cases[] = {
      {"error status", {"HTTP/1.0 404 Not Found\r\n\r\nmissing"}, Ending::kHold, "# download status 404: "},
      {"not modified", {"HTTP/1.1 304 Not Modified\r\nContent-Length: 10\r\n\r\n"}, Ending::kHold,
       "# download status 304: "},
      {"a status line without a code", {"HTTP/1.0 OK\r\n\r\nabc"}, Ending::kHold, "# download status unreadable: "},
      {"no status line", {"abc\r\n\r\nabc"}, Ending::kHold, "# download status unreadable: "},
      // Refused from the first line alone, while the server holds the
      // header open: no wait for the quiet spell, which would log a stall.
      {"a first line that is no status line", {"garbage\r\n"}, Ending::kHold, "# download status unreadable: "},
      {"a version that is no number", {"HTTP/banana 200 OK\r\n"}, Ending::kHold, "# download status unreadable: "},
      {"a first line that cannot begin a status line", {"ICY 200"}, Ending::kHold, "# download status unreadable: "},
      {"chunked", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\nnew level\r\n0\r\n\r\n"},
       Ending::kHold, "# download transfer coding refused: "},
      {"a list of codings", {"HTTP/1.1 200 OK\r\ntransfer-encoding: gzip, chunked\r\n\r\nxyz"}, Ending::kClose,
       "# download transfer coding refused: "},
      // Both closed after the chunk framing, which would otherwise be taken
      // as the file.
      {"a blank before the colon of Transfer-Encoding",
       {"HTTP/1.1 200 OK\r\nTransfer-Encoding : chunked\r\n\r\n9\r\nnew level\r\n0\r\n\r\n"}, Ending::kClose,
       "# download header unreadable: "},
      {"chunked folded onto Transfer-Encoding",
       {"HTTP/1.1 200 OK\r\nTransfer-Encoding: identity\r\n chunked\r\n\r\n9\r\nnew level\r\n0\r\n\r\n"},
       Ending::kClose, "# download header unreadable: "},
      {"a blank before the colon of Content-Length", {"HTTP/1.0 200 OK\r\nContent-Length : 3\r\n\r\nabc"},
       Ending::kHold, "# download header unreadable: "},
      {"unreadable Content-Length", {"HTTP/1.0 200 OK\r\nContent-Length: 3x\r\n\r\nabc"}, Ending::kHold,
       "# download length unreadable: "},
      {"two Content-Lengths that disagree", {"HTTP/1.0 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd"},
       Ending::kHold, "# download length unreadable: "},
      {"a Content-Length beyond counting", {"HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\nabc"},
       Ending::kHold, "# download length unreadable: "},
      {"a header line longer than any buffer", {"HTTP/1.0 200 OK\r\n" + longLine + "\r\nabc"}, Ending::kHold,
       "# download header too long: "},
      {"a header that never ends", {"HTTP/1.0 200 OK\r\nX: "}, Ending::kEndless, "# download header too long: "},
      {"interim responses that never end", {"HTTP/1.1 100 Continue\r\n\r\n"}, Ending::kEndless,
       "# download header too long: "},
      {"the stream ends inside the header", {"HTTP/1.0 200 OK\r\nX: y\r\n"}, Ending::kClose, "# download cut short: "},
      {"orderly close short of Content-Length", {"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nshort"},
       Ending::kClose, "# download cut short: "},
      {"a huge Content-Length", {"HTTP/1.0 200 OK\r\nContent-Length: 999999999999999999\r\n\r\nabc"},
       Ending::kClose, "# download cut short: "},
      {"reset in the middle of the body", {"HTTP/1.0 200 OK\r\n\r\npart"}, Ending::kReset,
       "# download connection failed: "},
  };
  // Each case is named to the guard before the download that might not return.
  HangGuard guard;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Ports 120 onward, one for each case.
    const NLushort port = TestPort(120 + n++);
    TinyServer server(port, c.pieces, c.ending);
    ASSERT_TRUE(server.Listening());
    TargetFolder folder("old content");
    DeleteErrorLog();
    guard.Step(c.what);
    // Every failure answers 0.
    EXPECT_EQ(HttpGetCommand("127.0.0.1", "/x", port, folder.Target().c_str()), 0);
    // Finish comes only after the download has returned, so held streams are closed only once the
    // refusal has already happened.
    server.Finish();
    EXPECT_EQ(ReadFile(folder.Target()), "old content");
    // gtest streams the message only when the check fails, so front() runs only when there is at
    // least one stray.
    EXPECT_TRUE(folder.Strays().empty()) << folder.Strays().front();
    EXPECT_EQ(ReadFile(ErrorLogPath()), std::string(c.log) + "127.0.0.1/x\r\n");
  }
  {
    SCOPED_TRACE("nobody listens");
    TargetFolder folder("old content");
    DeleteErrorLog();
    // Nothing listens on this port, so the connection is refused rather than timing out.
    EXPECT_EQ(HttpGetCommand("127.0.0.1", "/x", TestPort(85), folder.Target().c_str()), 0);
    EXPECT_EQ(ReadFile(folder.Target()), "old content");
    EXPECT_TRUE(folder.Strays().empty());
    EXPECT_EQ(ReadFile(ErrorLogPath()), "# download connection refused: 127.0.0.1/x\r\n");
  }
  {
    SCOPED_TRACE("a name nobody knows");
    TargetFolder folder("old content");
    UnknownNames unknown;
    DeleteErrorLog();
    // With unknown in place the name does not resolve, and the log names the lookup rather than
    // the connection.
    EXPECT_EQ(HttpGetCommand("nowhere.test", "/x", TestPort(85), folder.Target().c_str()), 0);
    EXPECT_EQ(ReadFile(folder.Target()), "old content");
    EXPECT_EQ(ReadFile(ErrorLogPath()), "# download lookup failed: nowhere.test/x\r\n");
  }
}

// A server that sends part or none of a response and then holds the stream open must be given up
// on after the quiet spell, and logged as a stall.
TEST_F(HttpDownload, GivesUpOnAServerThatFallsSilent) {
  SetQuietSpell(kShortQuietMs);
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
  };
  // Each case stops at a different point: inside the header, after the header, inside the body, or
  // before the first byte.
  const Case cases[] = {
      {"silent after the header", {"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n"}},
      {"silent after 3 of 100 body bytes", {"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nabc"}},
      {"silent before the header ends", {"HTTP/1.0 200 OK\r\nContent-"}},
      {"silent from the start", {}},
  };
  HangGuard guard;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NLushort port = TestPort(160 + n++);
    TinyServer server(port, c.pieces, Ending::kHold);
    ASSERT_TRUE(server.Listening());
    TargetFolder folder("old content");
    DeleteErrorLog();
    guard.Step(c.what);
    // The start time is taken so that the download can be shown to have waited at least the spell,
    // not to have failed on its first empty read.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(HttpGetCommand("127.0.0.1", "/slow", port, folder.Target().c_str()), 0);
    // It waited the quiet spell out rather than failing at once.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kShortQuietMs));
    server.Finish();
    EXPECT_EQ(ReadFile(folder.Target()), "old content");
    EXPECT_TRUE(folder.Strays().empty()) << folder.Strays().front();
    // Whichever point the server stopped at, the log reason is the same.
    EXPECT_EQ(ReadFile(ErrorLogPath()), "# download stalled: 127.0.0.1/slow\r\n");
  }
  {
    SCOPED_TRACE("a connection that is never made");
    // Ready must hold before the download, so the case tests a connect that never completes rather
    // than a missing listener.
    FullListener listener(TestPort(165));
    ASSERT_TRUE(listener.Ready());
    TargetFolder folder("old content");
    guard.Step("a download whose connection is never made");
    // Only the answer, the untouched target and the missing strays are checked here; the log is
    // not.
    EXPECT_EQ(HttpGetCommand("127.0.0.1", "/", TestPort(165), folder.Target().c_str()), 0);
    EXPECT_EQ(ReadFile(folder.Target()), "old content");
    EXPECT_TRUE(folder.Strays().empty());
  }
  {
    SCOPED_TRACE("a name lookup that gets no answer");
    TargetFolder folder("old content");
    // While deaf lives, the lookup of deaf.test gets no answer.
    DeafResolver deaf;
    DeleteErrorLog();
    guard.Step("a download whose name lookup gets no answer");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(HttpGetCommand("deaf.test", "/slow", TestPort(166), folder.Target().c_str()), 0);
    // Answered staying false shows that the download returned on the spell and did not wait for
    // the lookup itself.
    EXPECT_FALSE(deaf.Answered()) << "the download waited for the lookup beyond the quiet spell";
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kShortQuietMs));
    EXPECT_EQ(ReadFile(folder.Target()), "old content");
    EXPECT_EQ(ReadFile(ErrorLogPath()), "# download stalled: deaf.test/slow\r\n");
  }
}

// A response whose end is known from its length or its status must end the download at once, even
// though the server keeps the stream open.
TEST_F(HttpDownload, ACompleteResponseEndsItWhileTheStreamStaysOpen) {
  // The spell is short, so that a download still waiting for the end of the
  // stream fails as a stall rather than keeping the test for the full one.
  SetQuietSpell(kShortQuietMs);
  struct Case {
    const char* what;
    std::string response;
    Number answer;
    std::string content;
    std::string log;
  };
  const Case cases[] = {
      {"three bytes", "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabc", 1, "abc", ""},
      {"an empty body", "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", 1, "", ""},
      {"the identity coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding:  Identity \r\nContent-Length: 3\r\n\r\nabc", 1,
       "abc", ""},
      // No content to take the old file's place.
      {"no content", "HTTP/1.1 204 No Content\r\n\r\n", 1, "old content", ""},
      {"no content, with a length", "HTTP/1.1 204 No Content\r\nContent-Length: 5\r\n\r\n", 1, "old content", ""},
      {"interim responses first",
       "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\nX: y\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc",
       1, "abc", ""},
      {"an interim response before no content", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 204 No Content\r\n\r\n", 1,
       "old content", ""},
      {"an error status", "HTTP/1.0 404 Not Found\r\nContent-Length: 7\r\n\r\nmissing", 0, "old content",
       "# download status 404: 127.0.0.1/\r\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NLushort port = TestPort(190 + n++);
    TinyServer server(port, {c.response}, Ending::kHold);
    ASSERT_TRUE(server.Listening());
    TargetFolder folder("old content");
    DeleteErrorLog();
    // 204 answers 1 yet leaves the old content, because that status carries no body to take its
    // place. Interim 1xx responses are passed over until the final one.
    EXPECT_EQ(HttpGetCommand("127.0.0.1", "/", port, folder.Target().c_str()), c.answer);
    server.Finish();
    EXPECT_EQ(ReadFile(folder.Target()), c.content);
    EXPECT_TRUE(folder.Strays().empty());
    // A missing log reads as empty, so an empty expected log means no stall was logged; a download
    // that waited for the stream to end would have written one.
    EXPECT_EQ(ReadFile(ErrorLogPath()), c.log) << "the download waited for the stream to end";
  }
}

TEST_F(HttpDownload, FailuresOfTheSocketGroupAnswerZeroWithoutAStall) {
  SetQuietSpell(kShortQuietMs);
  struct Case {
    const char* what;
    NetlibCall call;
    NLenum error;
    const char* log;
  };
  const Case cases[] = {
      {"a wait on the socket fails", NetlibCall::kPollGroup, NL_SYSTEM_ERROR, "# download poll failed: 127.0.0.1/x\r\n"},
      {"the socket cannot join the group", NetlibCall::kGroupAddSocket, NL_INVALID_SOCKET,
       "# download socket failed: 127.0.0.1/x\r\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NLushort port = TestPort(175 + n++);
    // A server that would answer in full after a pause: only the library's
    // failure ends the download early.
    TinyServer server(port, {"", "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabc"}, Ending::kHold);
    ASSERT_TRUE(server.Listening());
    TargetFolder folder("old content");
    DeleteErrorLog();
    {
      FailingCall failing(c.call, c.error);
      EXPECT_EQ(HttpGetCommand("127.0.0.1", "/x", port, folder.Target().c_str()), 0);
    }
    server.Finish();
    EXPECT_EQ(ReadFile(folder.Target()), "old content");
    EXPECT_TRUE(folder.Strays().empty());
    EXPECT_EQ(ReadFile(ErrorLogPath()), c.log);
  }
}

TEST_F(HttpDownload, ABodyThatCannotBeStoredEndsItAsAFailedWrite) {
  // No file of this process grows past this: a full disk.
  constexpr rlim_t kRoomLeft = 64 * 1024;
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
    Ending ending;
    const char* name;  // in the test's folder
  };
  const Case cases[] = {
      {"a body larger than the room left", {"HTTP/1.0 200 OK\r\n\r\n" + Pattern(4 * kRoomLeft)}, Ending::kClose,
       "target.txt"},
      {"an endless body", {"HTTP/1.0 200 OK\r\n\r\n"}, Ending::kEndless, "target.txt"},
      // The request still goes out: the file is made only once connected.
      {"a target in a missing folder", {kAbcResponse}, Ending::kClose, "no-such-dir/abc.txt"},
  };
  HangGuard guard;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NLushort port = TestPort(180 + n++);
    TinyServer server(port, c.pieces, c.ending);
    ASSERT_TRUE(server.Listening());
    TargetFolder folder("old content");
    // The file name in the case is swapped into the folder's target path; the third case points
    // into a subfolder that does not exist, so creating the file fails.
    const std::string target = std::filesystem::path(folder.Target()).replace_filename(c.name);
    DeleteErrorLog();
    guard.Step(c.what);
    {
      // The limit holds only for the download, so the file reads and log checks after it run
      // without it.
      FileSizeLimit full(kRoomLeft);
      EXPECT_EQ(HttpGetCommand("127.0.0.1", "/big", port, target.c_str()), 0);
    }
    server.Finish();
    // The server saw a connection in every case, the missing folder included: the connection and
    // request come before the file is created.
    EXPECT_TRUE(server.Connected());
    EXPECT_EQ(ReadFile(folder.Target()), "old content");
    EXPECT_TRUE(folder.Strays().empty()) << folder.Strays().front();
    // The log line names the full target path, not the URL.
    EXPECT_EQ(ReadFile(ErrorLogPath()), "# write failed: " + target + "\r\n");
  }
}

TEST_F(HttpDownload, MalformedOrOverlongRequestsAreRefusedBeforeConnecting) {
  const NLushort port = TestPort(86);
  // No Listening check: no case may ever connect, and the server's Connected staying false is
  // checked at the end.
  TinyServer server(port, {kAbcResponse}, Ending::kClose);
  const std::string file = TempPath("injected.txt");
  struct Case {
    std::string host, path;
  };
  // A path carrying an extra request line, a host carrying a header line, a path as long as the
  // whole buffer, and a host of 1 MiB.
  const Case cases[] = {
      {"127.0.0.1", "/a HTTP/1.0\r\nX-Evil: 1\r\n\r\nGET /b"},
      {"127.0.0.1\nEvil: 1", "/"},
      {"127.0.0.1", "/" + std::string(kHttpBufferSize, 'p')},
      {std::string(1 << 20, 'h'), "/"},
  };
  for (const Case& c : cases) {
    // Only the first 20 characters of each part are traced, so the 1 MiB host is not printed.
    SCOPED_TRACE(c.host.substr(0, 20) + c.path.substr(0, 20));
    DeleteErrorLog();
    EXPECT_EQ(HttpGetCommand(c.host.c_str(), c.path.c_str(), port, file.c_str()), 0);
    // One line, however long or broken the request would have been.
    const std::string log = ReadFile(ErrorLogPath());
    // An rfind at position 0 tests for a prefix. Only the first four characters of the host are
    // compared, so the check does not depend on how much of a long or broken host the log keeps.
    EXPECT_EQ(log.rfind("# download URL refused: " + c.host.substr(0, 4), 0), 0u) << log.substr(0, 80);
    // The first CR or LF is the final CRLF, so no line break from the host or path reaches the
    // log.
    EXPECT_EQ(log.find_first_of("\r\n"), log.size() - 2);
    // The line stays bounded even for the 1 MiB host.
    EXPECT_LE(log.size(), 2 * kHttpBufferSize);
  }
  server.Finish();
  EXPECT_FALSE(server.Connected());
  // No file is created for a refused request.
  EXPECT_EQ(access(file.c_str(), F_OK), -1) << "no file is created for a refused request";
}

TEST_F(HttpDownload, LaterSocketsDoNotBlock) {
  const NLushort port = TestPort(87);
  {
    // A full download runs first, so the library has been set up and shut down once before the
    // socket below is opened.
    TinyServer server(port, {kAbcResponse});
    ASSERT_EQ(HttpGetCommand("127.0.0.1", "/", port, TempPath("first.txt").c_str()), 1);
  }
  // A server that sends nothing: a read must come back at once with 0.
  TinyServer silent(TestPort(88), {}, Ending::kHold);
  // The library is started again here by the test itself, separate from the download.
  ASSERT_TRUE(nlInit());
  const NLsocket socket = nlOpen(0, NL_RELIABLE);
  const NLaddress address = Loopback(TestPort(88));
  ASSERT_TRUE(nlConnect(socket, &address));
  char byte;
  HangGuard guard;
  // Named before a read that would never return if the socket blocked.
  guard.Step("a read from a silent server");  // a blocking read waits for ever
  // With nothing sent, a non-blocking read comes back at once with 0 bytes.
  EXPECT_EQ(nlRead(socket, &byte, 1), 0);
  nlClose(socket);
  nlShutdown();
}

TEST(HttpRequest, BuiltWithinTheBuffer) {
  char out[kHttpBufferSize];
  // The host follows "Host:" with no blank, the same as in the request the download sends.
  ASSERT_TRUE(BuildHttpRequest("example.test", "/index.html", out, sizeof(out)));
  EXPECT_STREQ(out, "GET /index.html HTTP/1.0\r\nHost:example.test\r\nAccept: */*\r\nUser-Agent: Corvane game\r\n\r\n");

  // The fixed text is 72 bytes; with the zero, a path of 4096 - 73 - 1 fits.
  const size_t fixed = strlen("GET  HTTP/1.0\r\nHost:h\r\nAccept: */*\r\nUser-Agent: Corvane game\r\n\r\n");
  // The path that fills the buffer exactly: fixed text plus path is the buffer size less one,
  // leaving room for the terminating zero, as the strlen check shows.
  const std::string fits(kHttpBufferSize - fixed - 1, 'p');
  EXPECT_TRUE(BuildHttpRequest("h", fits.c_str(), out, sizeof(out)));
  EXPECT_EQ(strlen(out), kHttpBufferSize - 1);
  // One byte more no longer fits and is refused rather than cut.
  EXPECT_FALSE(BuildHttpRequest("h", (fits + "p").c_str(), out, sizeof(out)));
  // A CR or LF anywhere in the path is refused, whether at the end, in the middle, or making up
  // the whole path.
  for (const char* path : {"/a\r", "/a\nb", "\r\n"}) EXPECT_FALSE(BuildHttpRequest("h", path, out, sizeof(out)));
  EXPECT_FALSE(BuildHttpRequest("h\r", "/", out, sizeof(out)));
}

// Feed returns the body bytes found in each piece. Collecting them over every two-piece split,
// including an empty first or second piece, must give the same body and leave the scanner done,
// without fault and complete.
TEST(HttpResponse, BodyStartsAfterTheEmptyLineWhereverTheReadsSplit) {
  struct Case {
    std::string response;
    std::string body;
  };
  // The first case ends its header with a bare LF followed by CRLF, which still counts as the
  // empty line.
  const Case cases[] = {
      {"HTTP/1.1 201 Created\r\nA: 1\r\nB: 2\n\r\nBODY\r\n\r\nX", "BODY\r\n\r\nX"},
      {"HTTP/1.0 200 OK\nA: 1\nB: 2\n\nBODY\n\nX", "BODY\n\nX"},
      // The header of an interim response is not the one the body follows.
      {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nA: 1\r\n\r\nBODY", "BODY"},
      // Whatever follows a 204's header is not its body.
      {"HTTP/1.1 204 No Content\r\nContent-Length: 4\r\n\r\nBODY", ""},
  };
  for (const Case& c : cases) {
    // Every split of the response into two reads gives the same body.
    for (size_t cut = 0; cut <= c.response.size(); ++cut) {
      SCOPED_TRACE(c.response.substr(0, cut));
      HttpResponseScanner scanner;
      std::string body;
      for (const std::string& piece : {c.response.substr(0, cut), c.response.substr(cut)}) {
        const auto got = scanner.Feed(reinterpret_cast<const uint8_t*>(piece.data()), piece.size());
        body.append(reinterpret_cast<const char*>(got.bytes), got.count);
      }
      EXPECT_EQ(body, c.body);
      EXPECT_TRUE(scanner.HeaderDone());
      EXPECT_EQ(scanner.Fault(), HttpResponseFault::kNone);
      EXPECT_TRUE(scanner.BodyComplete());
    }
  }
}

// Each header sits between the same status line and the same six-byte body "abcdef". Complete
// means the body so far is whole; ended means nothing more may follow, which only a known length
// gives.
TEST(HttpResponse, LengthAndCodingBoundTheBodyWhereverTheReadsSplit) {
  constexpr HttpResponseFault kNone = HttpResponseFault::kNone;
  constexpr HttpResponseFault kLength = HttpResponseFault::kLengthUnreadable;
  constexpr HttpResponseFault kCoding = HttpResponseFault::kCodingRefused;
  constexpr HttpResponseFault kHeader = HttpResponseFault::kHeaderUnreadable;
  struct Case {
    const char* header;  // between the status line and the empty line
    std::string body;
    bool complete;
    bool ended;  // nothing more belongs to the response, whether or not the stream ends
    HttpResponseFault fault;
  };
  // Only the start of a long line is kept: it must not pass for a length or
  // for the identity coding.
  const std::string padded = "Content-Length: 3" + std::string(200, ' ') + "9";
  const std::string paddedCoding = "Transfer-Encoding: identity" + std::string(200, ' ') + "chunked";
  const std::string paddedName = "Transfer-Encoding" + std::string(200, ' ') + ": chunked";
  // Without a Content-Length the body is complete but not ended: every byte is taken until the
  // stream closes. A folded line continues the header before it, so it counts only after a length
  // or a coding.
  const Case cases[] = {
      {"Content-Length: 3", "abc", true, true, kNone},
      {"content-length:3", "abc", true, true, kNone},
      {"CONTENT-LENGTH: \t3 \t", "abc", true, true, kNone},
      {"Content-Length: 0", "", true, true, kNone},
      {"Content-Length: 6", "abcdef", true, true, kNone},
      {"Content-Length: 9", "abcdef", false, false, kNone},
      {"Content-Length: 3\r\nContent-Length: 3", "abc", true, true, kNone},
      {"Content-Length: 3\r\nContent-Length: 4", "", false, false, kLength},
      {"Content-Length: 3x", "", false, false, kLength},
      {"Content-Length: -3", "", false, false, kLength},
      {"Content-Length:", "", false, false, kLength},
      {"Content-Length: 99999999999999999999", "", false, false, kLength},
      {padded.c_str(), "", false, false, kLength},
      {"X-Content-Length: 3", "abcdef", true, false, kNone},
      {"Transfer-Encoding: identity\r\nContent-Length: 3", "abc", true, true, kNone},
      {"TRANSFER-ENCODING:identity", "abcdef", true, false, kNone},
      {"Transfer-Encoding: chunked", "", false, false, kCoding},
      {"Transfer-Encoding: identity, chunked", "", false, false, kCoding},
      {"Transfer-Encoding: identity\r\nTransfer-Encoding: gzip", "", false, false, kCoding},
      {"Transfer-Encoding:", "", false, false, kCoding},
      {"Transfer-Encoding: chunked\r\nContent-Length: 3", "", false, false, kCoding},
      {paddedCoding.c_str(), "", false, false, kCoding},
      {"X-Transfer-Encoding: chunked", "abcdef", true, false, kNone},
      // Blanks before the colon, and values folded onto the next line.
      {"Transfer-Encoding : chunked", "", false, false, kHeader},
      {"transfer-encoding\t: identity", "", false, false, kHeader},
      {paddedName.c_str(), "", false, false, kHeader},
      {"Content-Length : 3", "", false, false, kHeader},
      {"Transfer-Encoding: identity\r\n chunked", "", false, false, kHeader},
      {"Content-Length: 3\r\n\t4", "", false, false, kHeader},
      {"Content-Length: 3\r\nX: y\r\n z", "abc", true, true, kNone},
      {"X: y\r\n Content-Length: 3", "abcdef", true, false, kNone},
      {"Transfer-Encoding Extra: chunked", "abcdef", true, false, kNone},
  };
  for (const Case& c : cases) {
    // Every header gets the same body, so how far a length bounds it shows directly:
    // "Content-Length: 3" takes "abc" and drops "def".
    const std::string response = std::string("HTTP/1.0 200 OK\r\n") + c.header + "\r\n\r\nabcdef";
    for (size_t cut = 0; cut <= response.size(); ++cut) {
      SCOPED_TRACE(response.substr(0, cut) + "|" + response.substr(cut));
      HttpResponseScanner scanner;
      std::string body;
      for (const std::string& piece : {response.substr(0, cut), response.substr(cut)}) {
        const auto got = scanner.Feed(reinterpret_cast<const uint8_t*>(piece.data()), piece.size());
        body.append(reinterpret_cast<const char*>(got.bytes), got.count);
      }
      EXPECT_EQ(body, c.body);
      EXPECT_EQ(scanner.BodyComplete(), c.complete);
      EXPECT_EQ(scanner.BodyEnded(), c.ended);
      EXPECT_EQ(scanner.Fault(), c.fault);
    }
  }
}

TEST(HttpResponse, HeadersBeyondTheLimitAreRefused) {
  // Status line, filler line, empty line: the filler makes the whole header
  // `size` bytes. Interim responses count towards the limit too.
  auto header = [](const std::string& before, size_t size) {
    // 17 bytes.
    const std::string status = "HTTP/1.0 200 OK\r\n";
    // 7 is the 3 bytes of "X: " plus the 4 of the two CRLFs. For a size of 100 with nothing
    // before: 100 - 0 - 17 - 7 = 76 x's, and 17 + 3 + 76 + 4 = 100.
    return before + status + "X: " + std::string(size - before.size() - status.size() - 7, 'x') + "\r\n\r\n";
  };
  const std::string interim = "HTTP/1.1 100 Continue\r\n\r\n";
  struct Case {
    std::string header;
    HttpResponseFault fault;
    std::string body;
  };
  // The limit itself passes and one byte over is refused with no body. When an interim response
  // comes first, its bytes are part of the same total.
  const Case cases[] = {
      {header("", kHttpLongestHeader), HttpResponseFault::kNone, "abc"},
      {header("", kHttpLongestHeader + 1), HttpResponseFault::kHeaderTooLong, ""},
      {header(interim, kHttpLongestHeader), HttpResponseFault::kNone, "abc"},
      {header(interim, kHttpLongestHeader + 1), HttpResponseFault::kHeaderTooLong, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header.size());
    const std::string response = c.header + "abc";
    HttpResponseScanner scanner;
    const auto got = scanner.Feed(reinterpret_cast<const uint8_t*>(response.data()), response.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(got.bytes), got.count), c.body);
    EXPECT_EQ(scanner.Fault(), c.fault);
  }
}

TEST(HttpResponse, StatusLines) {
  constexpr HttpResponseFault kNone = HttpResponseFault::kNone;
  constexpr HttpResponseFault kNotOk = HttpResponseFault::kStatusNotOk;
  constexpr HttpResponseFault kUnreadable = HttpResponseFault::kStatusUnreadable;
  struct Case {
    const char* line;
    int status;
    HttpResponseFault fault;
  };
  // 2xx statuses pass and 3xx and 4xx are refused as not OK. A code must be exactly three digits,
  // set off by blanks, and the version must be one digit, a dot and one digit. Status is -1
  // whenever the line is unreadable.
  const Case cases[] = {
      {"HTTP/1.0 200 OK", 200, kNone},        {"HTTP/1.1 299", 299, kNone},
      {"HTTP/1.0  201 Created", 201, kNone},  {"HTTP/1.1 204 No Content", 204, kNone},
      {"HTTP/1.0 404 Not Found", 404, kNotOk}, {"HTTP/1.0 301 Moved", 301, kNotOk},
      {"HTTP/1.1 304 Not Modified", 304, kNotOk}, {"HTTP/1.0 2000 OK", -1, kUnreadable},
      {"HTTP/1.0 20 OK", -1, kUnreadable},    {"HTTP/1.0 OK", -1, kUnreadable},
      {"HTTP/1.0", -1, kUnreadable},          {"ICY 200 OK", -1, kUnreadable},
      {"garbage", -1, kUnreadable},           {"", -1, kUnreadable},
      {"HTTP/banana 200 OK", -1, kUnreadable}, {"HTTP/10.0 200 OK", -1, kUnreadable},
      {"HTTP/1.0\t200 OK", -1, kUnreadable},   {"HTTP/1.0 200OK", -1, kUnreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The empty line is appended, so the header is finished in every case and the status is final.
    const std::string response = std::string(c.line) + "\r\n\r\n";
    HttpResponseScanner scanner;
    scanner.Feed(reinterpret_cast<const uint8_t*>(response.data()), response.size());
    EXPECT_TRUE(scanner.HeaderDone());
    EXPECT_EQ(scanner.Status(), c.status);
    EXPECT_EQ(scanner.Fault(), c.fault);
  }
}

TEST(HttpResponse, AFirstLineThatCannotBecomeAStatusLineIsRefusedBeforeItEnds) {
  struct Case {
    const char* start;  // of the first line, all that arrived
    HttpResponseFault fault;
  };
  // Prefixes that could still grow into a status line wait without fault. Once a character rules
  // that out, such as a second minor digit or a fourth code digit, the line is refused before it
  // ends.
  const Case cases[] = {
      {"H", HttpResponseFault::kNone},
      {"HTTP/1.", HttpResponseFault::kNone},
      {"HTTP/1.1   ", HttpResponseFault::kNone},
      {"HTTP/1.1 20", HttpResponseFault::kNone},
      {"HTTP/1.1 200", HttpResponseFault::kNone},
      {"ICY", HttpResponseFault::kStatusUnreadable},
      {"\r", HttpResponseFault::kStatusUnreadable},
      {"HTTP/b", HttpResponseFault::kStatusUnreadable},
      {"HTTP/1.10", HttpResponseFault::kStatusUnreadable},
      {"HTTP/1.1 2x", HttpResponseFault::kStatusUnreadable},
      {"HTTP/1.1 2000", HttpResponseFault::kStatusUnreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    HttpResponseScanner scanner;
    const auto got = scanner.Feed(reinterpret_cast<const uint8_t*>(c.start), strlen(c.start));
    // Either way no body bytes come back, since the header has not ended.
    EXPECT_EQ(got.count, 0u);
    EXPECT_FALSE(scanner.HeaderDone());
    EXPECT_EQ(scanner.Fault(), c.fault);
  }
}

TEST(HttpPort, TruncatedThenLow16Bits) {
  struct Case {
    Number port;
    NLushort expected;
  };
  // A fraction is cut toward zero and then the low 16 bits are kept: 70000 = 65536 + 4464 gives
  // 4464, -70000 + 2 * 65536 gives 61072, -1 gives 65535, and NaN gives 0.
  const Case cases[] = {
      {80, 80},      {8080.9f, 8080}, {0, 0},         {-1, 65535},   {70000, 4464},
      {-70000, 61072}, {std::numeric_limits<Number>::quiet_NaN(), 0}, {-2147483648.0f, 0},
      // Outside the 32-bit range: the most negative integer, low bits 0.
      {1e12f, 0}, {-1e12f, 0}, {3e9f, 0}, {std::numeric_limits<Number>::infinity(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    EXPECT_EQ(HttpPortFromNumber(c.port), c.expected);
  }
}

}  // namespace
