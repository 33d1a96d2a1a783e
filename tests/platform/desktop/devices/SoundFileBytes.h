// Sound files built byte by byte in memory: RIFF WAVE and AIFF containers
// of any chunks, so that a test can write exactly the header it means.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace sound_bytes {

inline std::string Le(uint64_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}
inline std::string Be(uint64_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}
inline std::string Samples(uint32_t count) {
  std::string out;
  for (uint32_t i = 0; i < count; ++i) out += static_cast<char>(i * 7 & 0xFF);
  return out;
}

// A RIFF chunk: its id, size and body, and a pad byte after an odd body.
inline std::string Chunk(const char* id, const std::string& body) {
  return id + Le(static_cast<uint32_t>(body.size()), 4) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}
// The same chunk as some writers leave it: no pad byte after an odd body.
inline std::string UnpaddedChunk(const char* id, const std::string& body) {
  return id + Le(static_cast<uint32_t>(body.size()), 4) + body;
}
// A "fmt " chunk body of `size` bytes (16 is the plain one).
inline std::string Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, size_t size = 16) {
  const uint32_t frame = channels * ((bits + 7) / 8);
  std::string body = Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * frame, 4) + Le(frame, 2) + Le(bits, 2);
  body.resize(size, '\0');
  return body;
}
inline std::string Wave(const std::string& chunks) {
  return "RIFF" + Le(static_cast<uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}
// A plain WAV of that shape and `dataBytes` bytes of samples.
inline std::string PlainWave(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t dataBytes = 4000) {
  return Wave(Chunk("fmt ", Fmt(1, channels, rate, bits)) + Chunk("data", Samples(dataBytes)));
}

// An 80-bit extended number of a whole rate, as AIFF writes it.
inline std::string Extended(uint32_t rate) {
  if (rate == 0) return std::string(10, '\0');
  int top = 31;
  while ((rate >> top) == 0) --top;
  const uint64_t mantissa = uint64_t{rate} << (63 - top);
  return Be(16383 + top, 2) + Be(static_cast<uint32_t>(mantissa >> 32), 4) + Be(static_cast<uint32_t>(mantissa), 4);
}
// A big-endian AIFF chunk.
inline std::string AiffChunk(const char* id, const std::string& body) {
  return id + Be(static_cast<uint32_t>(body.size()), 4) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}
inline std::string Comm(uint16_t channels, uint32_t frames, uint16_t bits, const std::string& rate) {
  return Be(channels, 2) + Be(frames, 4) + Be(bits, 2) + rate;
}
inline std::string Aiff(const std::string& chunks, const char* form = "AIFF") {
  return "FORM" + Be(static_cast<uint32_t>(4 + chunks.size()), 4) + form + chunks;
}
// A plain AIFF of that shape and `dataBytes` bytes of samples.
inline std::string PlainAiff(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t dataBytes = 4000) {
  const uint32_t frames = dataBytes / (channels * (bits / 8));
  return Aiff(AiffChunk("COMM", Comm(channels, frames, bits, Extended(rate))) +
              AiffChunk("SSND", Be(0, 4) + Be(0, 4) + Samples(dataBytes)));
}

inline bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out.flush());
}

// `head`, then `holeBytes` zero bytes that take no room on the disk, then
// `tail`: a file as large as a test needs, written in no time.
inline bool WriteWithHole(const std::string& path, const std::string& head, uint64_t holeBytes,
                          const std::string& tail) {
  if (!WriteBytes(path, head)) return false;
  std::error_code error;
  std::filesystem::resize_file(path, head.size() + holeBytes, error);
  if (error) return false;
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << tail;
  return static_cast<bool>(out.flush());
}

}  // namespace sound_bytes
