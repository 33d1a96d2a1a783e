// Little-endian field-by-field reading and writing of file images, and the
// whole-file read the object loaders start from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Reads fields from a byte span; every read reports whether the bytes were
// there, and a failed read consumes nothing.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t Remaining() const { return size_ - position_; }
  bool ReadU8(uint8_t& out);
  bool ReadU32(uint32_t& out);
  bool ReadI32(int32_t& out);
  bool ReadF32(float& out);
  bool ReadF64(double& out);

 private:
  bool Take(size_t n, const uint8_t*& bytes);
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

class ByteWriter {
 public:
  void PutU8(uint8_t value) { bytes.push_back(value); }
  void PutU32(uint32_t value);
  void PutI32(int32_t value) { PutU32(static_cast<uint32_t>(value)); }
  void PutF32(float value);
  void PutF64(double value);
  std::vector<uint8_t> bytes;
};

// What reading a whole object file came to.
enum class WholeFile {
  kRead,
  kNotOpened,  // no file of that name could be opened
  kTooLarge,   // longer than an object file may be (kMaxObjectFileBytes)
  kFailed,     // the file could not be read, or changed size while it was read
};
// The whole file. Its size is taken from the open file first: a file past
// the bound is refused unread, and no storage of its size is ever made.
WholeFile ReadWholeFile(const char* path, std::vector<uint8_t>& out);
