// Little-endian integers in wire buffers, byte by byte.
#pragma once

#include <cstdint>

// Writes the least significant byte first; a negative value goes out as its two's-complement bits,
// so -1 becomes four 0xFF bytes.
inline void PutInt32(uint8_t* out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  out[0] = static_cast<uint8_t>(bits);
  out[1] = static_cast<uint8_t>(bits >> 8);
  out[2] = static_cast<uint8_t>(bits >> 16);
  out[3] = static_cast<uint8_t>(bits >> 24);
}

// Joins the bytes as unsigned so that shifting into the top bit stays defined, and undoes
// PutInt32.
inline int32_t GetInt32(const uint8_t* in) {
  return static_cast<int32_t>(static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
                              static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24);
}
