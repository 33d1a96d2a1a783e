// The LZO mode: the input is decoded as a stored entry (declared size, then
// LZO1X data), and encoded and decoded again, which must give it back
// unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/files/PackCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const int32_t length = static_cast<int32_t>(size);
  PackCodec codec(PackCodec::kModeLzo);
  const int32_t decoded = codec.Decompress(data, length);
  // liblzo2 is not instrumented: check what it reports against the block
  // the codec gave it, since a write past it would go unseen.
  if (size >= 4) {
    const uint32_t declared = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                              static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
    if (codec.OutputLength() < 0 || static_cast<uint32_t>(codec.OutputLength()) > declared) abort();
    if (codec.Succeeded() && static_cast<uint32_t>(decoded) != declared) abort();
  }
  if (!codec.Succeeded() && decoded != 0) abort();

  PackCodec encoder(PackCodec::kModeLzo);
  const int32_t encodedLength = encoder.Compress(data, length);
  const std::vector<uint8_t> encoded(encoder.Output(), encoder.Output() + encodedLength);
  const int32_t roundTrip = codec.Decompress(encoded.data(), encodedLength);
  if (!encoder.Succeeded() || !codec.Succeeded() || roundTrip != length ||
      (size > 0 && memcmp(codec.Output(), data, size) != 0))
    abort();
  return 0;
}
