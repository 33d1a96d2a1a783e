// Downloading one document with an HTTP/1.0 GET into a file, over a stream
// socket of its own, outside any network game session.
#pragma once

#include <cstddef>
#include <cstdint>

#include "compat/netlib/NetLib.h"
#include "netgame/HostLookup.h"
#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

inline constexpr size_t kHttpBufferSize = 4096;
// Header bytes taken before a response counts as hostile: far more than any
// server sends, few enough that a header that never ends stops soon.
inline constexpr size_t kHttpLongestHeader = 64 * 1024;

// The request text for path and host into out; false when either holds a
// CR or LF (they would end the request line early) or the request does not
// fit size bytes with its zero.
bool BuildHttpRequest(const char* host, const char* path, char* out, size_t size);

// Why a response cannot give the document, in the order they are judged.
enum class HttpResponseFault {
  kNone,
  kHeaderTooLong,     // more than kHttpLongestHeader bytes without an end
  kStatusUnreadable,  // no "HTTP/d.d NNN" status line; known as soon as the line cannot be one
  kStatusNotOk,       // a final status other than 2xx
  kHeaderUnreadable,  // a blank before the colon of, or a line folded onto, a field read here
  kCodingRefused,     // a transfer coding other than identity, not decoded here
  kLengthUnreadable,  // a Content-Length that cannot be read, or two that disagree
};

// Follows a response as it arrives: reads the status code from the first
// line, and Content-Length and Transfer-Encoding from the header (the two
// fields refused when written in forms that readers take in different ways:
// blanks between the name and the colon, a value folded onto the next
// line); finds the
// empty line that ends the header (LF, optional CR, LF; it may be split
// between reads); passes over interim (1xx) responses to the final one; and
// hands on the body bytes, no more than Content-Length of them and none for
// a 204 or 304, which have no body.
class HttpResponseScanner {
 public:
  // Body bytes of this piece: those after the header's end.
  struct Body {
    const uint8_t* bytes;
    size_t count;
  };
  // Once the response has a fault, nothing more is taken.
  Body Feed(const uint8_t* bytes, size_t count);
  // The final response's header has ended.
  bool HeaderDone() const { return headerDone_; }
  // The status code of the response being read, -1 while none was read.
  int Status() const { return status_; }
  // A fault is known once the header has ended, once it is too long, or once
  // the first line cannot be a status line.
  HttpResponseFault Fault() const;
  // A final response that carries no body at all (204, 304).
  bool Bodiless() const { return headerDone_ && (status_ == 204 || status_ == 304); }
  // True when the header has ended without a fault and the body handed on is
  // the whole body: none for a bodiless response, as long as the
  // Content-Length, or without one whatever arrived.
  bool BodyComplete() const;
  // True once the header has ended without a fault and all of the body has
  // been handed on: nothing more belongs to the response.
  bool BodyEnded() const;

 private:
  void ReadStatusLine();
  void ReadHeaderLine();
  // The header of an interim response has ended: the next line is the
  // status line of another response.
  void StartNextResponse();
  Body TakeBody(const uint8_t* bytes, size_t count);

  // Longer than any status line or header line read here; only the start
  // of a longer line is kept.
  static constexpr size_t kLineKept = 128;
  // More digits than this would not fit the count of body bytes.
  static constexpr size_t kLongestLength = 18;
  char line_[kLineKept + 1] = {};
  size_t lineLength_ = 0;
  bool lineCut_ = false;
  size_t headerBytes_ = 0;  // of every response read so far
  bool statusLineDone_ = false;
  int status_ = -1;
  int lineEnds_ = 0;
  bool headerDone_ = false;
  int64_t contentLength_ = -1;  // -1: the header gave none
  bool statusUnreadable_ = false;
  bool lengthUnreadable_ = false;
  bool codingRefused_ = false;
  bool headerUnreadable_ = false;
  bool lastLineRead_ = false;  // the header line before was Content-Length or Transfer-Encoding
  uint64_t bodyCount_ = 0;
};

// True when a 2xx response arrived whole and its body was written to the
// file: with a Content-Length, once that many body bytes arrived; without
// one, up to the end of the stream. The body goes to a new file beside the
// target, which replaces the target only on success; on failure the target
// stays as it was. A 204 (no content) is a success that leaves the target
// as it was: there is nothing to put in its place. Every failure leaves one
// line in the error log saying why; a response with a fault, or a body that
// cannot be stored, ends the download at once.
bool HttpGetToFile(const char* host, const char* path, NLushort port, const char* fileName);
// The port as the command passes it on: truncated (the most negative integer
// when outside the 32-bit range), then its low 16 bits.
NLushort HttpPortFromNumber(Number port);
// 1 or 0.
Number HttpGetCommand(const StringValue& host, const StringValue& path, Number port, const StringValue& fileName);
