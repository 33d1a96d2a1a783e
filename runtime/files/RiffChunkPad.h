// The pad byte after a RIFF (or AIFF) chunk of odd size. The format puts a
// zero byte there that the chunk's size does not count, but some writers
// leave it out, and their files play elsewhere. Both programs' sound
// readers decide by this one rule whether the byte is there, from the bytes
// that follow the chunk.
#pragma once

#include <cstdint>

enum class ChunkSizeOrder { kLittleEndian, kBigEndian };

// The bytes that decide: the pad byte and the chunk header after it.
inline constexpr uint32_t kPadLookaheadBytes = 9;

// Whether the byte after a chunk of odd size is its pad byte. `next` holds
// the bytes that follow the chunk, min(bytesLeft, kPadLookaheadBytes) of
// them, and `bytesLeft` counts the file's bytes from there on. A zero byte
// is the pad (no chunk identifier starts with one); any other byte is the
// pad only when a whole chunk header follows it and none starts at the byte
// itself. A header is four printable characters and a size that fits in
// what the file holds after it.
bool PadByteFollows(const uint8_t* next, uint64_t bytesLeft, ChunkSizeOrder order);
