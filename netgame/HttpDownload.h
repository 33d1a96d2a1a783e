// Downloading one document with an HTTP/1.0 GET into a file, over a
// blocking stream socket of its own, outside any network game session.
#pragma once

#include <cstddef>
#include <cstdint>

#include "compat/netlib/NetLib.h"
#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

inline constexpr size_t kHttpBufferSize = 4096;

// The request text for path and host into out; false when either holds a
// CR or LF (they would end the request line early) or the request does not
// fit size bytes with its zero.
bool BuildHttpRequest(const char* host, const char* path, char* out, size_t size);

// Follows a response as it arrives: reads the status code from the first
// line, finds the empty line that ends the header (LF, optional CR, LF;
// it may be split between reads) and hands on the body bytes.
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

 private:
  void ReadStatusLine();

  static constexpr size_t kStatusLineKept = 64;
  char statusLine_[kStatusLineKept + 1] = {};
  size_t statusLength_ = 0;
  bool statusLineDone_ = false;
  bool statusOk_ = false;
  int lineEnds_ = 0;
  bool headerDone_ = false;
};

// True when a 2xx response arrived whole up to the end of the stream and
// its body was written to the file; the file is created before anything is
// received and keeps what was written on failure.
bool HttpGetToFile(const char* host, const char* path, NLushort port, const char* fileName);
// The port as the command passes it on: truncated (the most negative integer
// when outside the 32-bit range), then its low 16 bits.
NLushort HttpPortFromNumber(Number port);
// 1 or 0.
Number HttpGetCommand(const StringValue& host, const StringValue& path, Number port, const StringValue& fileName);
