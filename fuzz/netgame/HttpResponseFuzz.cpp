// Feeds a server's response to the response scanner in pieces, as reads
// would deliver it: the first byte sets the piece size (1 to 256 bytes),
// the rest is the response. Body bytes must come only once the header has
// ended without a fault and before the body has, and lie inside the piece
// they were found in; a body that has ended is whole; a header still going
// past its limit is refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "netgame/HttpDownload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t pieceSize = 1 + static_cast<size_t>(data[0]);
  ++data;
  --size;
  HttpResponseScanner scanner;
  size_t fed = 0;
  while (size > 0) {
    const size_t piece = size < pieceSize ? size : pieceSize;
    const bool ended = scanner.BodyEnded();
    const HttpResponseScanner::Body body = scanner.Feed(data, piece);
    if (body.count > 0 && (body.bytes < data || body.bytes + body.count > data + piece)) abort();
    if (body.count > 0 && (!scanner.HeaderDone() || ended || scanner.Fault() != HttpResponseFault::kNone)) abort();
    if (scanner.BodyEnded() && !scanner.BodyComplete()) abort();
    fed += piece;
    if (!scanner.HeaderDone() && fed > kHttpLongestHeader && scanner.Fault() == HttpResponseFault::kNone)
      abort();
    data += piece;
    size -= piece;
  }
  return 0;
}
