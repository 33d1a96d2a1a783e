// Coding of pack-file entries. The LZO mode stores a 4-byte decoded size and
// LZO1X data (what pack files hold); the own mode is a byte-oriented LZ77
// format with a 2048-byte window. The codec owns its result buffer.
#pragma once

#include <cstdint>
#include <memory>

class PackCodec {
 public:
  static constexpr int32_t kModeLzo = 1;
  static constexpr int32_t kModeOwn = 0;
  // Largest decoded size an LZO entry may declare. LZO1X cannot expand
  // data by more than about 256 times, so a larger claim is corrupt.
  static constexpr uint32_t kMaxDecodedSize = 256u << 20;
  static constexpr uint32_t kMaxExpansion = 1024;

  explicit PackCodec(int32_t mode = kModeLzo);
  ~PackCodec();
  PackCodec(const PackCodec&) = delete;
  PackCodec& operator=(const PackCodec&) = delete;

  // Replace the output by the decoded or encoded bytes and return its
  // length; 0 when the LZO mode reports an error or decodes to another size
  // than the entry declares (see Succeeded).
  int32_t Decompress(const uint8_t* input, int32_t inputLength);
  int32_t Compress(const uint8_t* input, int32_t inputLength);
  void Release();

  // Whether the last call completed: a zero-length result is also a valid
  // decoding of an empty entry.
  bool Succeeded() const { return succeeded_; }
  const uint8_t* Output() const { return output_; }
  int32_t OutputLength() const { return outputLength_; }
  // Bytes allocated for the output of the own mode's byte-wise growth.
  int32_t OutputCapacity() const { return outputCapacity_; }

  int32_t mode;

 private:
  void PutByte(uint8_t byte);
  void RememberPosition(const uint8_t* input, int32_t length, int32_t position);
  int32_t DecompressLzo(const uint8_t* input, int32_t inputLength);
  int32_t CompressLzo(const uint8_t* input, int32_t inputLength);
  int32_t DecompressOwn(const uint8_t* input, int32_t inputLength);
  int32_t CompressOwn(const uint8_t* input, int32_t inputLength);
  int32_t FindMatch(const uint8_t* input, int32_t length, int32_t position, int32_t* distance) const;
  // Takes a block of exactly size bytes as the output.
  void AllocateOutput(int32_t size);

  static constexpr int32_t kBuckets = 4096;
  static constexpr int32_t kBucketSlots = 16;
  static constexpr int32_t kRingSize = 2048;

  // The own-mode encoder's 4096 buckets of 16 positions, newest first.
  std::unique_ptr<int32_t[]> positions_;
  uint8_t* output_ = nullptr;
  int32_t outputLength_ = 0;
  int32_t outputCapacity_ = 0;
  uint8_t ring_[kRingSize];
  int16_t ringIndex_ = 0;
  bool succeeded_ = false;
};
