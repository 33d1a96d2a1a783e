// Downloading one document with an HTTP/1.0 GET into a file, over a stream
// socket of its own, outside any network game session.
#pragma once

#include <cstddef>
#include <cstdint>

#include "compat/netlib/NetLib.h"
#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

inline constexpr size_t kHttpBufferSize = 4096;
// A download gives up when the server has sent nothing for this long,
// counted from the start of the download (looking up the host's name and
// connecting count as silence) and from every byte since.
inline constexpr int kHttpQuietSpellMs = 30000;

// Sets the quiet spell, so that tests need not wait the full one.
void SetHttpQuietSpell(int milliseconds);

// The request text for path and host into out; false when either holds a
// CR or LF (they would end the request line early) or the request does not
// fit size bytes with its zero.
bool BuildHttpRequest(const char* host, const char* path, char* out, size_t size);

// Follows a response as it arrives: reads the status code from the first
// line and a Content-Length from the header, finds the empty line that ends
// the header (LF, optional CR, LF; it may be split between reads) and hands
// on the body bytes, no more than Content-Length of them.
class HttpResponseScanner {
 public:
  // Body bytes of this piece: those after the header's end.
  struct Body {
    const uint8_t* bytes;
    size_t count;
  };
  Body Feed(const uint8_t* bytes, size_t count);
  bool HeaderDone() const { return headerDone_; }
  // True when the status line carried a 2xx code.
  bool StatusOk() const { return statusOk_; }
  // True when the body handed on is the whole body: as long as the
  // Content-Length, or without one whatever arrived. False when a
  // Content-Length could not be read or two of them disagree.
  bool BodyComplete() const;
  // True once the header has ended and its Content-Length's worth of body
  // has been handed on: nothing more belongs to the response.
  bool BodyEnded() const;

 private:
  void ReadStatusLine();
  void ReadHeaderLine();
  Body TakeBody(const uint8_t* bytes, size_t count);

  // Longer than any status line or Content-Length line read here; only the
  // start of a longer line is kept.
  static constexpr size_t kLineKept = 128;
  // More digits than this would not fit the count of body bytes.
  static constexpr size_t kLongestLength = 18;
  char line_[kLineKept + 1] = {};
  size_t lineLength_ = 0;
  bool lineCut_ = false;
  bool statusLineDone_ = false;
  bool statusOk_ = false;
  int lineEnds_ = 0;
  bool headerDone_ = false;
  int64_t contentLength_ = -1;  // -1: the header gave none
  bool lengthUnreadable_ = false;
  uint64_t bodyCount_ = 0;
};

// True when a 2xx response arrived whole and its body was written to the
// file: with a Content-Length, once that many body bytes arrived; without
// one, up to the end of the stream. The body goes to a new file beside the
// target, which replaces the target only on success; on failure the target
// stays as it was. A server that stays silent for the quiet spell, a wait
// on the socket that fails and a body that cannot be stored (the download
// stops there) fail the download with an entry in the error log.
bool HttpGetToFile(const char* host, const char* path, NLushort port, const char* fileName);
// The port as the command passes it on: truncated (the most negative integer
// when outside the 32-bit range), then its low 16 bits.
NLushort HttpPortFromNumber(Number port);
// 1 or 0.
Number HttpGetCommand(const StringValue& host, const StringValue& path, Number port, const StringValue& fileName);
