#include "netgame/HttpDownload.h"

#include <strings.h>

#include <atomic>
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

void HttpResponseScanner::ReadStatusLine() {
  // "HTTP/x.y NNN reason": the code follows the first run of blanks.
  if (strncmp(line_, "HTTP/", 5) != 0) return;
  const char* code = strchr(line_, ' ');
  if (code == nullptr) return;
  while (*code == ' ') ++code;
  statusOk_ = code[0] == '2' && code[1] >= '0' && code[1] <= '9' && code[2] >= '0' && code[2] <= '9' &&
              (code[3] == ' ' || code[3] == '\r' || code[3] == '\0');
}

void HttpResponseScanner::ReadHeaderLine() {
  static constexpr char kName[] = "content-length:";
  if (strncasecmp(line_, kName, sizeof(kName) - 1) != 0) return;
  // "Content-Length:" blanks digits blanks [CR]; anything else, or a second
  // one with another value, leaves the body's length unknowable.
  const char* at = line_ + sizeof(kName) - 1;
  while (*at == ' ' || *at == '\t') ++at;
  const char* digits = at;
  int64_t value = 0;
  while (*at >= '0' && *at <= '9' && static_cast<size_t>(at - digits) < kLongestLength) value = value * 10 + (*at++ - '0');
  const bool hasDigits = at > digits;
  while (*at == ' ' || *at == '\t' || *at == '\r') ++at;
  if (lineCut_ || !hasDigits || *at != '\0' || (contentLength_ >= 0 && contentLength_ != value)) {
    lengthUnreadable_ = true;
    return;
  }
  contentLength_ = value;
}

HttpResponseScanner::Body HttpResponseScanner::TakeBody(const uint8_t* bytes, size_t count) {
  if (contentLength_ >= 0) {
    // Bytes after the announced length belong to no body.
    const uint64_t missing = static_cast<uint64_t>(contentLength_) - bodyCount_;
    if (count > missing) count = static_cast<size_t>(missing);
  }
  bodyCount_ += count;
  return {bytes, count};
}

bool HttpResponseScanner::BodyComplete() const {
  if (lengthUnreadable_) return false;
  return contentLength_ < 0 || bodyCount_ == static_cast<uint64_t>(contentLength_);
}

bool HttpResponseScanner::BodyEnded() const {
  return headerDone_ && !lengthUnreadable_ && contentLength_ >= 0 &&
         bodyCount_ == static_cast<uint64_t>(contentLength_);
}

HttpResponseScanner::Body HttpResponseScanner::Feed(const uint8_t* bytes, size_t count) {
  if (headerDone_) return TakeBody(bytes, count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t byte = bytes[i];
    if (byte != '\n') {
      if (lineLength_ < kLineKept)
        line_[lineLength_++] = static_cast<char>(byte);
      else
        lineCut_ = true;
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
    if (++lineEnds_ == 2) {
      headerDone_ = true;
      return TakeBody(bytes + i + 1, count - i - 1);
    }
  }
  return {bytes + count, 0};
}

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<int> gQuietSpellMs{kHttpQuietSpellMs};

// When the server was last heard from: the start of the download, then
// every byte that arrived.
class QuietClock {
 public:
  void Heard() { lastHeard_ = Clock::now(); }
  // Milliseconds left before the server counts as gone silent; 0 or less
  // once it has.
  int64_t Left() const {
    const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastHeard_).count();
    return gQuietSpellMs.load() - quiet;
  }

 private:
  Clock::time_point lastHeard_ = Clock::now();
};

enum class Outcome {
  kDone,         // the step finished; for the response, the body is whole
  kFailed,       // refused, reset, unknown host: the library's answer
  kSilent,       // the quiet spell ran out
  kPollFailed,   // waiting on the socket failed
  kWriteFailed,  // the body could not be stored
};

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
  const int64_t left = clock.Left();
  if (left > 0 && nlGetAddrFromNameWithin(host, &address, static_cast<NLint>(left)) &&
      nlSetAddrPort(&address, port))
    return Outcome::kDone;
  return clock.Left() <= 0 ? Outcome::kSilent : Outcome::kFailed;
}

// Writes the whole request; the connection may still be under way.
Outcome SendRequest(NLsocket socket, const SocketGroup& group, const char* text, const QuietClock& clock) {
  const NLint length = static_cast<NLint>(strlen(text));
  for (NLint sent = 0; sent < length;) {
    const NLint count = nlWrite(socket, text + sent, length - sent);
    if (count < 0) return Outcome::kFailed;
    sent += count;
    if (sent == length) break;
    const Outcome ready = AwaitSocket(group, NL_WRITE_STATUS, clock);
    if (ready != Outcome::kDone) return ready;
  }
  return Outcome::kDone;
}

// Reads the response into the file until the stream ends or the body is as
// long as its Content-Length. Body bytes that cannot be stored (no file, or
// a failed write) end it at once: reading on would only lose them.
Outcome ReceiveResponse(NLsocket socket, const SocketGroup& group, char* buffer, FILE* file,
                        HttpResponseScanner& scanner, QuietClock& clock) {
  for (;;) {
    const NLint got = nlRead(socket, buffer, kHttpBufferSize - 1);
    if (got < 0) return nlGetError() == NL_MESSAGE_END ? Outcome::kDone : Outcome::kFailed;
    if (got == 0) {
      const Outcome ready = AwaitSocket(group, NL_READ_STATUS, clock);
      if (ready != Outcome::kDone) return ready;
      continue;
    }
    clock.Heard();
    const HttpResponseScanner::Body body = scanner.Feed(reinterpret_cast<uint8_t*>(buffer), static_cast<size_t>(got));
    if (body.count > 0 && (file == nullptr || fwrite(body.bytes, 1, body.count, file) != body.count))
      return Outcome::kWriteFailed;
    if (scanner.BodyEnded()) return Outcome::kDone;
  }
}

// Sends the request and takes in the response over a connection that is
// under way.
Outcome Exchange(NLsocket socket, char* buffer, FILE* file, HttpResponseScanner& scanner, QuietClock& clock) {
  SocketGroup group;
  if (!group.Add(socket)) return Outcome::kFailed;
  const Outcome sent = SendRequest(socket, group, buffer, clock);
  if (sent != Outcome::kDone) return sent;
  return ReceiveResponse(socket, group, buffer, file, scanner, clock);
}

// The error-log line of a download that ended for want of the server.
void LogOutcome(Outcome outcome, const char* host, const char* path) {
  const char* what = outcome == Outcome::kSilent       ? "# download stalled: "
                     : outcome == Outcome::kPollFailed ? "# download poll failed: "
                                                       : nullptr;
  if (what != nullptr) WriteErrorLog((std::string(what) + host + path).c_str());
}

}  // namespace

void SetHttpQuietSpell(int milliseconds) { gQuietSpellMs = milliseconds; }

bool HttpGetToFile(const char* host, const char* path, NLushort port, const char* fileName) {
  char buffer[kHttpBufferSize];
  if (host == nullptr || path == nullptr || !BuildHttpRequest(host, path, buffer, sizeof(buffer))) return false;
  if (!nlInit()) return false;
  nlSelectNetwork(NL_IP);
  nlEnable(NL_SOCKET_STATS);

  QuietClock clock;  // the name lookup and the connection count too
  HttpResponseScanner scanner;
  // The body goes to a new file that replaces the target only when whole.
  std::optional<WholeFileWrite> target;
  NLsocket socket = NL_INVALID;
  NLaddress address;
  Outcome outcome = LookUp(host, port, address, clock);
  if (outcome == Outcome::kDone) {
    // The socket does not block, so that no wait, the connection's included,
    // outlasts the quiet spell.
    socket = nlOpen(0, NL_RELIABLE);
    if (socket != NL_INVALID && nlConnect(socket, &address)) {
      if (fileName != nullptr) target.emplace(fileName);
      outcome = Exchange(socket, buffer, target ? target->File() : nullptr, scanner, clock);
    } else {
      outcome = Outcome::kFailed;
    }
  }
  LogOutcome(outcome, host, path);

  const bool received = outcome == Outcome::kDone && scanner.HeaderDone() && scanner.StatusOk() &&
                        scanner.BodyComplete();
  bool result = false;
  if (target) {
    // A body that could not be stored is a failed save, logged as every
    // other; a response that failed leaves the target without a word here.
    if (outcome == Outcome::kWriteFailed || target->File() == nullptr)
      target->FinishSave(false);
    else if (received)
      result = target->FinishSave(true);
    else
      target->Finish(false);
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
