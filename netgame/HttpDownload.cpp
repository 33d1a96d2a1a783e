#include "netgame/HttpDownload.h"

#include <cstdio>
#include <cstring>

#include "runtime/files/OpenFileNoCase.h"
#include "runtime/values/NumberConvert.h"

bool BuildHttpRequest(const char* host, const char* path, char* out, size_t size) {
  if (strpbrk(host, "\r\n") != nullptr || strpbrk(path, "\r\n") != nullptr) return false;
  const int length = snprintf(out, size, "GET %s HTTP/1.0\r\nHost:%s\r\nAccept: */*\r\nUser-Agent: Corvane game\r\n\r\n",
                              path, host);
  return length > 0 && static_cast<size_t>(length) < size;
}

void HttpResponseScanner::ReadStatusLine() {
  // "HTTP/x.y NNN reason": the code follows the first run of blanks.
  statusLine_[statusLength_] = '\0';
  if (strncmp(statusLine_, "HTTP/", 5) != 0) return;
  const char* code = strchr(statusLine_, ' ');
  if (code == nullptr) return;
  while (*code == ' ') ++code;
  statusOk_ = code[0] == '2' && code[1] >= '0' && code[1] <= '9' && code[2] >= '0' && code[2] <= '9' &&
              (code[3] == ' ' || code[3] == '\r' || code[3] == '\n' || code[3] == '\0');
}

HttpResponseScanner::Body HttpResponseScanner::Feed(const uint8_t* bytes, size_t count) {
  if (headerDone_) return {bytes, count};
  for (size_t i = 0; i < count; ++i) {
    const uint8_t byte = bytes[i];
    if (!statusLineDone_) {
      if (byte == '\n') {
        statusLineDone_ = true;
        ReadStatusLine();
      } else if (statusLength_ < kStatusLineKept) {
        statusLine_[statusLength_++] = static_cast<char>(byte);
      }
    }
    if (byte == '\n') {
      if (++lineEnds_ == 2) {
        headerDone_ = true;
        return {bytes + i + 1, count - i - 1};
      }
    } else if (byte != '\r') {
      lineEnds_ = 0;
    }
  }
  return {bytes + count, 0};
}

namespace {

// Reads the response into the file until the stream ends; true when it ended.
bool ReceiveResponse(NLsocket socket, char* buffer, FILE* file, HttpResponseScanner& scanner, bool& written) {
  for (;;) {
    const NLint got = nlRead(socket, buffer, kHttpBufferSize - 1);
    if (got == 0) continue;
    if (got < 0) return nlGetError() == NL_MESSAGE_END;
    const HttpResponseScanner::Body body = scanner.Feed(reinterpret_cast<uint8_t*>(buffer), static_cast<size_t>(got));
    if (body.count > 0 && file != nullptr && fwrite(body.bytes, 1, body.count, file) != body.count) written = false;
  }
}

}  // namespace

bool HttpGetToFile(const char* host, const char* path, NLushort port, const char* fileName) {
  char buffer[kHttpBufferSize];
  if (host == nullptr || path == nullptr || !BuildHttpRequest(host, path, buffer, sizeof(buffer))) return false;
  if (!nlInit()) return false;
  nlSelectNetwork(NL_IP);
  nlEnable(NL_SOCKET_STATS);
  nlEnable(NL_BLOCKING_IO);

  bool result = false;
  FILE* file = nullptr;
  NLsocket socket = NL_INVALID;
  NLaddress address;
  if (nlGetAddrFromName(host, &address) && nlSetAddrPort(&address, port)) {
    socket = nlOpen(0, NL_RELIABLE);
    if (socket != NL_INVALID && nlConnect(socket, &address)) {
      file = fileName != nullptr ? OpenFileNoCase(fileName, "wb") : nullptr;
      const NLint length = static_cast<NLint>(strlen(buffer));
      if (nlWrite(socket, buffer, length) == length) {
        HttpResponseScanner scanner;
        bool written = file != nullptr;
        const bool ended = ReceiveResponse(socket, buffer, file, scanner, written);
        result = ended && written && scanner.HeaderDone() && scanner.StatusOk();
      }
    }
  }

  if (file != nullptr && fclose(file) != 0) result = false;
  if (socket != NL_INVALID) nlClose(socket);
  // Sockets opened later, such as a game session's, must not block.
  nlDisable(NL_BLOCKING_IO);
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
