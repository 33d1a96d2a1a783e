/*
 * Drives both codec modes and implements the LZO one, chosen by the mode field. Each Decompress or
 * Compress first releases the previous output and clears succeeded_, so Output() holds only the
 * latest result. An LZO entry is a little-endian 32-bit decoded size followed by LZO1X data.
 * liblzo is initialised once per process.
 */
#include "runtime/files/PackCodec.h"

#include <lzo/lzo1x.h>

#include <cstring>
#include <mutex>

namespace {

bool LzoReady() {
  static std::once_flag once;
  static bool ready = false;
  // std::call_once makes concurrent first calls initialise liblzo exactly once. A failed lzo_init
  // is remembered and makes every later LZO call return 0.
  std::call_once(once, [] { ready = lzo_init() == LZO_E_OK; });
  return ready;
}

uint32_t ReadUint32Le(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void WriteUint32Le(uint32_t value, uint8_t* bytes) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

PackCodec::PackCodec(int32_t mode) : mode(mode) { memset(ring_, 0, sizeof ring_); }

PackCodec::~PackCodec() { Release(); }

void PackCodec::Release() {
  delete[] output_;
  output_ = nullptr;
  outputLength_ = 0;
  outputCapacity_ = 0;
  ringIndex_ = 0;
}

void PackCodec::AllocateOutput(int32_t size) {
  // A zero-byte result still gets a block so that LZO has a valid pointer.
  output_ = new uint8_t[size > 0 ? size : 1];
  outputCapacity_ = size;
}

int32_t PackCodec::Decompress(const uint8_t* input, int32_t inputLength) {
  Release();
  // The own mode's back references read the ring, so each decode starts from a zeroed history with
  // ringIndex_ reset by Release.
  memset(ring_, 0, sizeof ring_);
  succeeded_ = false;
  if (input == nullptr || inputLength < 0) return 0;
  return mode == kModeLzo ? DecompressLzo(input, inputLength) : DecompressOwn(input, inputLength);
}

int32_t PackCodec::Compress(const uint8_t* input, int32_t inputLength) {
  Release();
  succeeded_ = false;
  if (inputLength < 0 || (input == nullptr && inputLength > 0)) return 0;
  return mode == kModeLzo ? CompressLzo(input, inputLength) : CompressOwn(input, inputLength);
}

int32_t PackCodec::DecompressLzo(const uint8_t* input, int32_t inputLength) {
  if (inputLength < 4 || !LzoReady()) return 0;
  const uint32_t declared = ReadUint32Le(input);
  const uint32_t packed = static_cast<uint32_t>(inputLength - 4);
  // Check the claim before allocating for it.
  if (declared > kMaxDecodedSize || declared > static_cast<uint64_t>(packed) * kMaxExpansion + kMaxExpansion)
    return 0;
  // Example: 100 packed bytes allow at most 100 * 1024 + 1024 = 103424 declared bytes, and never
  // more than 256 MiB, so the cast to int32_t stays in range.
  AllocateOutput(static_cast<int32_t>(declared));
  // written carries the buffer size in and the decoded length out, and the safe variant stops at
  // that bound.
  lzo_uint written = declared;
  const int status = lzo1x_decompress_safe(input + 4, packed, output_, &written, nullptr);
  outputLength_ = static_cast<int32_t>(written);
  // Data that ends short of the declared size is as broken as data LZO rejects.
  if (status != LZO_E_OK || written != declared) return 0;
  succeeded_ = true;
  return outputLength_;
}

int32_t PackCodec::CompressLzo(const uint8_t* input, int32_t inputLength) {
  if (!LzoReady()) return 0;
  // liblzo2's worst case for incompressible data, after the size field.
  const int64_t bound = 4 + static_cast<int64_t>(inputLength) + inputLength / 16 + 64 + 3;
  // Example: 1000 input bytes give 4 + 1000 + 62 + 64 + 3 = 1133.
  if (bound > INT32_MAX) return 0;
  AllocateOutput(static_cast<int32_t>(bound));
  std::unique_ptr<lzo_align_t[]> work(
      new lzo_align_t[(LZO1X_1_MEM_COMPRESS + sizeof(lzo_align_t) - 1) / sizeof(lzo_align_t)]);
  // Gives LZO a non-null source even for the zero-byte null input that Compress accepts.
  static const uint8_t kNoInput = 0;
  lzo_uint packed = 0;
  const int status = lzo1x_1_compress(input != nullptr ? input : &kNoInput, static_cast<lzo_uint>(inputLength),
                                      output_ + 4, &packed, work.get());
  if (status != LZO_E_OK) return 0;
  // Written after compressing into output_ + 4, so the first four bytes hold the decoded length
  // that DecompressLzo checks against.
  WriteUint32Le(static_cast<uint32_t>(inputLength), output_);
  outputLength_ = static_cast<int32_t>(packed + 4);
  succeeded_ = true;
  return outputLength_;
}
