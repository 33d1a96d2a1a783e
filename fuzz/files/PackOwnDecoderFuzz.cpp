// The own LZ mode: the input is decoded as a stream, and encoded and decoded
// again, which must give it back unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/files/PackCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  const int32_t length = static_cast<int32_t>(size);
  PackCodec codec(PackCodec::kModeOwn);
  codec.Decompress(data, length);

  PackCodec encoder(PackCodec::kModeOwn);
  const int32_t encodedLength = encoder.Compress(data, length);
  const std::vector<uint8_t> encoded(encoder.Output(), encoder.Output() + encodedLength);
  const int32_t decodedLength = codec.Decompress(encoded.data(), encodedLength);
  if (decodedLength != length || !codec.Succeeded() || (size > 0 && memcmp(codec.Output(), data, size) != 0))
    abort();
  return 0;
}
