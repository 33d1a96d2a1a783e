/*
 * Decides whether an odd-sized chunk is followed by a pad byte. It looks for a plausible chunk
 * header starting at the byte itself and one byte later.
 */
#include "runtime/files/RiffChunkPad.h"

namespace {

constexpr uint32_t kChunkHeaderBytes = 8;

uint32_t SizeAt(const uint8_t* p, ChunkSizeOrder order) {
  if (order == ChunkSizeOrder::kBigEndian)
    return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
  // Little-endian order, as RIFF stores it.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// A chunk header at `p`, with `bytesLeft` bytes of the file from `p` on.
bool HeaderAt(const uint8_t* p, uint64_t bytesLeft, ChunkSizeOrder order) {
  if (bytesLeft < kChunkHeaderBytes) return false;
  for (int i = 0; i < 4; ++i)
    if (p[i] < 0x20 || p[i] > 0x7E) return false;
  // The size must fit in what the file holds after this header.
  return SizeAt(p + 4, order) <= bytesLeft - kChunkHeaderBytes;
}

}  // namespace

bool PadByteFollows(const uint8_t* next, uint64_t bytesLeft, ChunkSizeOrder order) {
  if (bytesLeft == 0) return false;
  if (next[0] == 0) return true;
  // For a nonzero byte, the byte counts as pad only when no header starts at it and a header
  // starts one byte later.
  return !HeaderAt(next, bytesLeft, order) && HeaderAt(next + 1, bytesLeft - 1, order);
}
