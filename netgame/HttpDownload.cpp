#include "netgame/HttpDownload.h"

#include <strings.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "runtime/core/ErrorLog.h"
#include "runtime/core/NumberConvert.h"
#include "runtime/files/WholeFileWrite.h"

bool BuildHttpRequest(const char* host, const char* path, char* out, size_t size) {
  if (strpbrk(host, "\r\n") != nullptr || strpbrk(path, "\r\n") != nullptr) return false;
  const int length = snprintf(out, size, "GET %s HTTP/1.0\r\nHost:%s\r\nAccept: */*\r\nUser-Agent: Corvane game\r\n\r\n",
                              path, host);
  return length > 0 && static_cast<size_t>(length) < size;
}

namespace {

// The value of a header line named `name` (lower case, colon included), its
// leading blanks skipped; null for a line of another name.
const char* HeaderValue(const char* line, const char* name) {
  const size_t length = strlen(name);
  if (strncasecmp(line, name, length) != 0) return nullptr;
  const char* value = line + length;
  while (*value == ' ' || *value == '\t') ++value;
  return value;
}

// True for a line naming the field `name` (lower case, no colon) with blanks
// before its colon, or before the cut of a line only partly kept. Some
// readers take such a line as the field and others pass it over.
bool BlankBeforeColon(const char* line, bool cut, const char* name) {
  const size_t length = strlen(name);
  if (strncasecmp(line, name, length) != 0) return false;
  const char* at = line + length;
  if (*at != ' ' && *at != '\t') return false;
  while (*at == ' ' || *at == '\t') ++at;
  return *at == ':' || (*at == '\0' && cut);
}

// True when only blanks and a CR are left of the line.
bool OnlyBlanksLeft(const char* at) {
  while (*at == ' ' || *at == '\t' || *at == '\r') ++at;
  return *at == '\0';
}

constexpr int kNoStatus = -1;
constexpr int kStatusPending = -2;

// What `length` bytes of a status line say: "HTTP/d.d", one or more spaces,
// a three-digit code, then a space or the line's end. The code once the
// line is whole and takes that form; kNoStatus once it cannot; while the
// line is not whole and may still take it, kStatusPending.
int ReadStatus(const char* text, size_t length, bool whole) {
  const int unfinished = whole ? kNoStatus : kStatusPending;
  static constexpr char kVersion[] = "HTTP/d.d ";
  size_t at = 0;
  for (; kVersion[at] != '\0'; ++at) {
    if (at == length) return unfinished;
    const char c = text[at];
    if (kVersion[at] == 'd' ? c < '0' || c > '9' : c != kVersion[at]) return kNoStatus;
  }
  while (at < length && text[at] == ' ') ++at;
  int code = 0;
  for (int digit = 0; digit < 3; ++digit, ++at) {
    if (at == length) return unfinished;
    if (text[at] < '0' || text[at] > '9') return kNoStatus;
    code = code * 10 + (text[at] - '0');
  }
  if (at == length) return whole ? code : kStatusPending;
  return text[at] == ' ' || text[at] == '\r' ? code : kNoStatus;
}

}  // namespace

void HttpResponseScanner::ReadStatusLine() {
  status_ = ReadStatus(line_, lineLength_, true);
  if (status_ < 0) statusUnreadable_ = true;
}

void HttpResponseScanner::ReadHeaderLine() {
  // A line starting with a blank continues the one before. Readers that
  // join it to that field's value and readers that take the field as it
  // stood see different bodies: a fold onto a field read here leaves the
  // header unreadable. Other fields are not read, folded or not.
  if (line_[0] == ' ' || line_[0] == '\t') {
    if (lastLineRead_) headerUnreadable_ = true;
    return;
  }
  lastLineRead_ = false;
  if (BlankBeforeColon(line_, lineCut_, "transfer-encoding") || BlankBeforeColon(line_, lineCut_, "content-length")) {
    headerUnreadable_ = true;
    return;
  }
  if (const char* coding = HeaderValue(line_, "transfer-encoding:")) {
    lastLineRead_ = true;
    // Only the identity coding leaves the body as it is; a cut line may
    // name another one further on.
    if (lineCut_ || strncasecmp(coding, "identity", 8) != 0 || !OnlyBlanksLeft(coding + 8)) codingRefused_ = true;
    return;
  }
  const char* digits = HeaderValue(line_, "content-length:");
  if (digits == nullptr) return;
  lastLineRead_ = true;
  // Digits, then blanks and a CR; anything else, or a second one with
  // another value, leaves the body's length unknowable.
  const char* at = digits;
  int64_t value = 0;
  while (*at >= '0' && *at <= '9' && static_cast<size_t>(at - digits) < kLongestLength) value = value * 10 + (*at++ - '0');
  if (lineCut_ || at == digits || !OnlyBlanksLeft(at) || (contentLength_ >= 0 && contentLength_ != value)) {
    lengthUnreadable_ = true;
    return;
  }
  contentLength_ = value;
}

void HttpResponseScanner::StartNextResponse() {
  statusLineDone_ = false;
  status_ = -1;
  lineEnds_ = 0;
  contentLength_ = -1;
  lengthUnreadable_ = false;
  codingRefused_ = false;
  headerUnreadable_ = false;
  lastLineRead_ = false;
}

HttpResponseFault HttpResponseScanner::Fault() const {
  if (headerBytes_ > kHttpLongestHeader) return HttpResponseFault::kHeaderTooLong;
  if (statusUnreadable_) return HttpResponseFault::kStatusUnreadable;
  if (!headerDone_) return HttpResponseFault::kNone;
  if (status_ / 100 != 2) return HttpResponseFault::kStatusNotOk;
  // Without a body there is nothing to decode or count.
  if (Bodiless()) return HttpResponseFault::kNone;
  if (headerUnreadable_) return HttpResponseFault::kHeaderUnreadable;
  if (codingRefused_) return HttpResponseFault::kCodingRefused;
  if (lengthUnreadable_) return HttpResponseFault::kLengthUnreadable;
  return HttpResponseFault::kNone;
}

HttpResponseScanner::Body HttpResponseScanner::TakeBody(const uint8_t* bytes, size_t count) {
  if (Bodiless()) return {bytes, 0};
  if (contentLength_ >= 0) {
    // Bytes after the announced length belong to no body.
    const uint64_t missing = static_cast<uint64_t>(contentLength_) - bodyCount_;
    if (count > missing) count = static_cast<size_t>(missing);
  }
  bodyCount_ += count;
  return {bytes, count};
}

bool HttpResponseScanner::BodyComplete() const {
  if (!headerDone_ || Fault() != HttpResponseFault::kNone) return false;
  return Bodiless() || contentLength_ < 0 || bodyCount_ == static_cast<uint64_t>(contentLength_);
}

bool HttpResponseScanner::BodyEnded() const {
  if (!headerDone_ || Fault() != HttpResponseFault::kNone) return false;
  return Bodiless() || (contentLength_ >= 0 && bodyCount_ == static_cast<uint64_t>(contentLength_));
}

HttpResponseScanner::Body HttpResponseScanner::Feed(const uint8_t* bytes, size_t count) {
  const Body nothing{bytes + count, 0};
  if (Fault() != HttpResponseFault::kNone) return nothing;
  if (headerDone_) return TakeBody(bytes, count);
  for (size_t i = 0; i < count; ++i) {
    if (++headerBytes_ > kHttpLongestHeader) return nothing;
    const uint8_t byte = bytes[i];
    if (byte != '\n') {
      if (lineLength_ < kLineKept) {
        line_[lineLength_++] = static_cast<char>(byte);
        // A stream whose first line cannot become a status line is no HTTP
        // response: it is refused at once, rather than at the header's end
        // that a server holding the connection may never send. (The rest of
        // this piece is still scanned, so that a header it holds whole is
        // seen to end.) The lines after interim responses are judged whole.
        if (headerBytes_ == lineLength_ && ReadStatus(line_, lineLength_, false) == kNoStatus)
          statusUnreadable_ = true;
      } else {
        lineCut_ = true;
      }
      if (byte != '\r') lineEnds_ = 0;
      continue;
    }
    line_[lineLength_] = '\0';
    if (!statusLineDone_) {
      statusLineDone_ = true;
      ReadStatusLine();
    } else {
      ReadHeaderLine();
    }
    lineLength_ = 0;
    lineCut_ = false;
    if (++lineEnds_ < 2) continue;
    // An interim response is followed by another one.
    if (status_ >= 100 && status_ <= 199) {
      StartNextResponse();
      continue;
    }
    headerDone_ = true;
    if (Fault() != HttpResponseFault::kNone) return nothing;
    return TakeBody(bytes + i + 1, count - i - 1);
  }
  return nothing;
}

namespace {

using Clock = std::chrono::steady_clock;

// When the server was last heard from: the start of the download, then
// every byte that arrived.
class QuietClock {
 public:
  void Heard() { lastHeard_ = Clock::now(); }
  // Milliseconds left before the server counts as gone silent; 0 or less
  // once it has.
  int64_t Left() const {
    const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastHeard_).count();
    return QuietSpell() - quiet;
  }

 private:
  Clock::time_point lastHeard_ = Clock::now();
};

enum class Outcome {
  kDone,           // the step finished; for the response, it is whole and fit to keep
  kUnusable,       // the response has a fault (the scanner says which)
  kLookupFailed,   // no such host name
  kRefused,        // nobody listens at the host's port
  kSocketFailed,   // no socket, or none that could be waited on
  kBroken,         // the connection failed otherwise, also once made
  kCutShort,       // the stream ended before the response was whole
  kSilent,         // the quiet spell ran out
  kPollFailed,     // waiting on the socket failed
  kWriteFailed,    // the body could not be stored
};

// What the library's last error says about the connection.
Outcome ConnectionFailure() { return nlGetError() == NL_CON_REFUSED ? Outcome::kRefused : Outcome::kBroken; }

// The download's socket group, destroyed on every way out.
class SocketGroup {
 public:
  SocketGroup() : id_(nlGroupCreate()) {}
  ~SocketGroup() {
    if (id_ != NL_INVALID) nlGroupDestroy(id_);
  }
  SocketGroup(const SocketGroup&) = delete;
  SocketGroup& operator=(const SocketGroup&) = delete;
  // False when the group could not be made or the socket not added.
  bool Add(NLsocket socket) { return id_ != NL_INVALID && nlGroupAddSocket(id_, socket); }
  NLint Id() const { return id_; }

 private:
  const NLint id_;
};

// Waits until the socket is ready to be read or written (`status`).
Outcome AwaitSocket(const SocketGroup& group, NLenum status, const QuietClock& clock) {
  NLsocket ready;
  for (int64_t left; (left = clock.Left()) > 0;) {
    const NLint count = nlPollGroup(group.Id(), status, &ready, 1, static_cast<NLint>(left));
    if (count > 0) return Outcome::kDone;
    if (count < 0) return Outcome::kPollFailed;
  }
  return Outcome::kSilent;
}

// Looks the host up within what is left of the quiet spell.
Outcome LookUp(const char* host, NLushort port, NLaddress& address, const QuietClock& clock) {
  switch (LookUpHost(host, address, clock.Left())) {
    case HostLookup::kFound:
      nlSetAddrPort(&address, port);
      return Outcome::kDone;
    case HostLookup::kUnknown:
      return Outcome::kLookupFailed;
    case HostLookup::kStalled:
      break;
  }
  return Outcome::kSilent;
}

// Writes the whole request; the connection may still be under way.
Outcome SendRequest(NLsocket socket, const SocketGroup& group, const char* text, const QuietClock& clock) {
  const NLint length = static_cast<NLint>(strlen(text));
  for (NLint sent = 0; sent < length;) {
    const NLint count = nlWrite(socket, text + sent, length - sent);
    if (count < 0) return ConnectionFailure();
    sent += count;
    if (sent == length) break;
    const Outcome ready = AwaitSocket(group, NL_WRITE_STATUS, clock);
    if (ready != Outcome::kDone) return ready;
  }
  return Outcome::kDone;
}

// Reads the response into the file until the stream ends or nothing more
// belongs to the response. A response with a fault ends it as soon as the
// fault shows; body bytes that cannot be stored (no file, or a failed
// write) end it at once too: reading on would only lose them.
Outcome ReceiveResponse(NLsocket socket, const SocketGroup& group, char* buffer, FILE* file,
                        HttpResponseScanner& scanner, QuietClock& clock) {
  for (;;) {
    const NLint got = nlRead(socket, buffer, kHttpBufferSize - 1);
    if (got < 0) {
      if (nlGetError() != NL_MESSAGE_END) return ConnectionFailure();
      return scanner.BodyComplete() ? Outcome::kDone : Outcome::kCutShort;
    }
    if (got == 0) {
      const Outcome ready = AwaitSocket(group, NL_READ_STATUS, clock);
      if (ready != Outcome::kDone) return ready;
      continue;
    }
    clock.Heard();
    const HttpResponseScanner::Body body = scanner.Feed(reinterpret_cast<uint8_t*>(buffer), static_cast<size_t>(got));
    if (scanner.Fault() != HttpResponseFault::kNone) return Outcome::kUnusable;
    if (body.count > 0 && (file == nullptr || fwrite(body.bytes, 1, body.count, file) != body.count))
      return Outcome::kWriteFailed;
    if (scanner.BodyEnded()) return Outcome::kDone;
  }
}

// Sends the request and takes in the response over a connection that is
// under way.
Outcome Exchange(NLsocket socket, char* buffer, FILE* file, HttpResponseScanner& scanner, QuietClock& clock) {
  SocketGroup group;
  if (!group.Add(socket)) return Outcome::kSocketFailed;
  const Outcome sent = SendRequest(socket, group, buffer, clock);
  if (sent != Outcome::kDone) return sent;
  return ReceiveResponse(socket, group, buffer, file, scanner, clock);
}

std::string FaultLine(const HttpResponseScanner& scanner) {
  switch (scanner.Fault()) {
    case HttpResponseFault::kHeaderTooLong:
      return "# download header too long: ";
    case HttpResponseFault::kStatusUnreadable:
      return "# download status unreadable: ";
    case HttpResponseFault::kStatusNotOk:
      return "# download status " + std::to_string(scanner.Status()) + ": ";
    case HttpResponseFault::kHeaderUnreadable:
      return "# download header unreadable: ";
    case HttpResponseFault::kCodingRefused:
      return "# download transfer coding refused: ";
    case HttpResponseFault::kLengthUnreadable:
      return "# download length unreadable: ";
    case HttpResponseFault::kNone:
      break;
  }
  return "# download failed: ";
}

// The error-log line of a download that failed, but for a body that could
// not be stored: the failed save is logged by the file's own write.
void LogOutcome(Outcome outcome, const HttpResponseScanner& scanner, const std::string& name) {
  std::string line;
  switch (outcome) {
    case Outcome::kDone:
    case Outcome::kWriteFailed:
      return;
    case Outcome::kUnusable:
      line = FaultLine(scanner);
      break;
    case Outcome::kLookupFailed:
      line = "# download lookup failed: ";
      break;
    case Outcome::kRefused:
      line = "# download connection refused: ";
      break;
    case Outcome::kSocketFailed:
      line = "# download socket failed: ";
      break;
    case Outcome::kBroken:
      line = "# download connection failed: ";
      break;
    case Outcome::kCutShort:
      line = "# download cut short: ";
      break;
    case Outcome::kSilent:
      line = "# download stalled: ";
      break;
    case Outcome::kPollFailed:
      line = "# download poll failed: ";
      break;
  }
  WriteErrorLog((line + name).c_str());
}

}  // namespace

bool HttpGetToFile(const char* host, const char* path, NLushort port, const char* fileName) {
  const std::string name = HostLogName(host, path);
  char buffer[kHttpBufferSize];
  if (host == nullptr || path == nullptr || !BuildHttpRequest(host, path, buffer, sizeof(buffer))) {
    WriteErrorLog(("# download URL refused: " + name).c_str());
    return false;
  }
  HttpResponseScanner scanner;
  if (!nlInit()) {
    LogOutcome(Outcome::kSocketFailed, scanner, name);
    return false;
  }
  nlSelectNetwork(NL_IP);
  nlEnable(NL_SOCKET_STATS);

  QuietClock clock;  // the name lookup and the connection count too
  // The body goes to a new file that replaces the target only when whole.
  std::optional<WholeFileWrite> target;
  NLsocket socket = NL_INVALID;
  NLaddress address;
  Outcome outcome = LookUp(host, port, address, clock);
  if (outcome == Outcome::kDone) {
    // The socket does not block, so that no wait, the connection's included,
    // outlasts the quiet spell.
    socket = nlOpen(0, NL_RELIABLE);
    if (socket == NL_INVALID) {
      outcome = Outcome::kSocketFailed;
    } else if (!nlConnect(socket, &address)) {
      outcome = ConnectionFailure();
    } else {
      if (fileName != nullptr) target.emplace(fileName);
      outcome = Exchange(socket, buffer, target ? target->File() : nullptr, scanner, clock);
    }
  }
  LogOutcome(outcome, scanner, name);

  const bool received = outcome == Outcome::kDone;
  bool result = false;
  if (target) {
    if (received && scanner.Bodiless()) {
      // No content: nothing takes the target's place, whether or not it
      // could have been written.
      target->Finish(false);
      result = true;
    } else if (outcome == Outcome::kWriteFailed || target->File() == nullptr) {
      // A body that could not be stored is a failed save, logged as every
      // other.
      target->FinishSave(false);
    } else if (received) {
      result = target->FinishSave(true);
    } else {
      target->Finish(false);
    }
  }
  if (socket != NL_INVALID) nlClose(socket);
  nlShutdown();
  return result;
}

NLushort HttpPortFromNumber(Number port) {
  // Values beyond the 32-bit range become the most negative integer (whose
  // low 16 bits are 0), as the processor's own conversion gives them.
  const bool inRange = port > static_cast<Number>(-2147483649.0) && port < static_cast<Number>(2147483648.0);
  const int32_t whole = inRange ? ToInt(port) : INT32_MIN;
  return static_cast<NLushort>(static_cast<uint32_t>(whole) & 0xFFFF);
}

Number HttpGetCommand(const StringValue& host, const StringValue& path, Number port, const StringValue& fileName) {
  return HttpGetToFile(host.CStr(), path.CStr(), HttpPortFromNumber(port), fileName.CStr()) ? 1 : 0;
}
