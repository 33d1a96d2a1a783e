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

// When the server was last heard from: the start of the connection, then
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

enum class Outcome { kDone, kFailed, kSilent };

// Waits until the socket is ready to be read or written (`status`); false
// when the server stays silent for the rest of the quiet spell.
bool AwaitSocket(NLint group, NLenum status, const QuietClock& clock) {
  NLsocket ready;
  for (int64_t left; (left = clock.Left()) > 0;) {
    const NLint count = nlPollGroup(group, status, &ready, 1, static_cast<NLint>(left));
    if (count != 0) return count > 0;
  }
  return false;
}

// Writes the whole request; the connection may still be under way.
Outcome SendRequest(NLsocket socket, NLint group, const char* text, const QuietClock& clock) {
  const NLint length = static_cast<NLint>(strlen(text));
  for (NLint sent = 0; sent < length;) {
    const NLint count = nlWrite(socket, text + sent, length - sent);
    if (count < 0) return Outcome::kFailed;
    sent += count;
    if (sent < length && !AwaitSocket(group, NL_WRITE_STATUS, clock)) return Outcome::kSilent;
  }
  return Outcome::kDone;
}

// Reads the response into the file until the stream ends (kDone).
Outcome ReceiveResponse(NLsocket socket, NLint group, char* buffer, FILE* file, HttpResponseScanner& scanner,
                        bool& written, QuietClock& clock) {
  for (;;) {
    const NLint got = nlRead(socket, buffer, kHttpBufferSize - 1);
    if (got < 0) return nlGetError() == NL_MESSAGE_END ? Outcome::kDone : Outcome::kFailed;
    if (got == 0) {
      if (!AwaitSocket(group, NL_READ_STATUS, clock)) return Outcome::kSilent;
      continue;
    }
    clock.Heard();
    const HttpResponseScanner::Body body = scanner.Feed(reinterpret_cast<uint8_t*>(buffer), static_cast<size_t>(got));
    if (body.count > 0 && file != nullptr && fwrite(body.bytes, 1, body.count, file) != body.count) written = false;
  }
}

// Sends the request and takes in the response over a connection that is
// under way; true when a whole 2xx response was written to the file.
bool Exchange(NLsocket socket, char* buffer, FILE* file, const char* host, const char* path) {
  const NLint group = nlGroupCreate();
  if (group == NL_INVALID || !nlGroupAddSocket(group, socket)) return false;
  QuietClock clock;
  HttpResponseScanner scanner;
  bool written = file != nullptr;
  Outcome outcome = SendRequest(socket, group, buffer, clock);
  if (outcome == Outcome::kDone) outcome = ReceiveResponse(socket, group, buffer, file, scanner, written, clock);
  nlGroupDestroy(group);
  if (outcome == Outcome::kSilent)
    WriteErrorLog((std::string("# download stalled: ") + host + path).c_str());
  return outcome == Outcome::kDone && written && scanner.HeaderDone() && scanner.StatusOk() && scanner.BodyComplete();
}

}  // namespace

void SetHttpQuietSpell(int milliseconds) { gQuietSpellMs = milliseconds; }

bool HttpGetToFile(const char* host, const char* path, NLushort port, const char* fileName) {
  char buffer[kHttpBufferSize];
  if (host == nullptr || path == nullptr || !BuildHttpRequest(host, path, buffer, sizeof(buffer))) return false;
  if (!nlInit()) return false;
  nlSelectNetwork(NL_IP);
  nlEnable(NL_SOCKET_STATS);

  bool result = false;
  // The body goes to a new file that replaces the target only when whole.
  std::optional<WholeFileWrite> target;
  NLsocket socket = NL_INVALID;
  NLaddress address;
  if (nlGetAddrFromName(host, &address) && nlSetAddrPort(&address, port)) {
    // The socket does not block, so that no wait, the connection's included,
    // outlasts the quiet spell.
    socket = nlOpen(0, NL_RELIABLE);
    if (socket != NL_INVALID && nlConnect(socket, &address)) {
      if (fileName != nullptr) target.emplace(fileName);
      result = Exchange(socket, buffer, target ? target->File() : nullptr, host, path);
    }
  }

  if (target && !target->Finish(result)) result = false;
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
