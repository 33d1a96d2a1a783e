#include "platform/handheld/sound/WaveReader.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "platform/handheld/sound/ReadOnlyFile.h"
#include "runtime/files/RiffChunkPad.h"
#include "runtime/files/SoundFileLimits.h"

namespace {

constexpr uint32_t kFmtId = 0x20746D66;   // "fmt " as a little-endian word
constexpr uint32_t kDataId = 0x61746164;  // "data"
constexpr uint32_t kFormatBytes = 16;
// An extensible format adds a size, valid bits, a channel mask and the
// sub-format that says how the samples are coded.
constexpr uint32_t kExtensibleFormatBytes = 40;
constexpr uint32_t kSubFormatAt = 24;
constexpr uint16_t kPcmTag = 1;
constexpr uint16_t kExtensibleTag = 0xFFFE;
// The sub-format of plain PCM samples.
constexpr uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// Reads a file front to back, knowing where it is, so that chunk sizes are
// skipped in 64 bits and never past the end of the file.
class ChunkFile {
 public:
  explicit ChunkFile(LPCWSTR path) : file_(path) {}

  bool Open() {
    if (!file_.IsOpen()) return false;
    size_ = file_.Size();
    return size_ != INVALID_FILE_SIZE;
  }
  bool Read(void* buffer, uint32_t count) {
    if (!file_.ReadExactly(buffer, count)) return false;
    position_ += count;
    return true;
  }
  bool Skip(uint64_t count) {
    if (count > BytesLeft()) return false;
    position_ += count;
    return file_.MoveTo(position_);
  }
  // Steps over the pad byte after a chunk of odd size when the rule both
  // programs keep finds one there.
  bool SkipPadAfter(uint32_t chunkSize) {
    const uint64_t left = BytesLeft();
    if (chunkSize % 2 == 0 || left == 0) return true;
    uint8_t next[kPadLookaheadBytes];
    const auto count = static_cast<uint32_t>(std::min<uint64_t>(left, sizeof next));
    const uint64_t chunkEnd = position_;
    if (!Read(next, count)) return false;
    return MoveTo(chunkEnd + (PadByteFollows(next, left, ChunkSizeOrder::kLittleEndian) ? 1 : 0));
  }
  bool MoveTo(uint64_t offset) {
    position_ = offset;
    return file_.MoveTo(offset);
  }
  bool ReadChunkHeader(uint32_t& id, uint32_t& size) {
    uint8_t header[8];
    if (!Read(header, sizeof header)) return false;
    id = Le32(header);
    size = Le32(header + 4);
    return true;
  }
  uint64_t BytesLeft() const { return position_ < size_ ? size_ - position_ : 0; }

 private:
  ReadOnlyFile file_;
  uint64_t size_ = 0;
  uint64_t position_ = 0;
};

// Plain PCM, directly or through the extensible format; companded (mu-law,
// A-law) and compressed samples would play as noise.
bool PcmSamples(const uint8_t* format, uint32_t formatBytes) {
  const uint16_t tag = Le16(format);
  if (tag == kPcmTag) return true;
  return tag == kExtensibleTag && formatBytes >= kExtensibleFormatBytes &&
         std::equal(std::begin(kPcmSubFormat), std::end(kPcmSubFormat), format + kSubFormatAt);
}

// One byte per frame: the channels' unsigned 8-bit values (16-bit samples
// by their high byte, +128) averaged, truncated.
void MixDownFrames(const uint8_t* frames, uint32_t count, uint32_t channels, uint32_t bytesPerSample,
                   uint8_t* out) {
  for (uint32_t f = 0; f < count; ++f) {
    uint32_t sum = 0;
    for (uint32_t c = 0; c < channels; ++c) {
      const uint8_t* sample = frames + (uint64_t{f} * channels + c) * bytesPerSample;
      sum += bytesPerSample == 1 ? sample[0] : static_cast<uint32_t>(static_cast<int8_t>(sample[1]) + 128);
    }
    out[f] = static_cast<uint8_t>(sum / channels);
  }
}

}  // namespace

bool ReadWave(LPCWSTR path, WaveSamples& out) {
  ChunkFile file(path);
  if (!file.Open() || !file.MoveTo(12)) return false;
  uint32_t id = 0, size = 0;
  if (!file.ReadChunkHeader(id, size) || id != kFmtId || size < kFormatBytes) return false;
  uint8_t format[kExtensibleFormatBytes];
  const uint32_t formatBytes = size < kExtensibleFormatBytes ? kFormatBytes : kExtensibleFormatBytes;
  if (!file.Read(format, formatBytes) || !file.Skip(size - formatBytes) || !file.SkipPadAfter(size)) return false;
  if (!PcmSamples(format, formatBytes)) return false;
  if (!file.ReadChunkHeader(id, size)) return false;
  // The format chunk counts as the first chunk before the data.
  for (uint32_t chunks = 1; id != kDataId; ++chunks)
    if (chunks >= kMaxWavChunksBeforeData || !file.Skip(size) || !file.SkipPadAfter(size) ||
        !file.ReadChunkHeader(id, size))
      return false;

  const uint32_t channels = Le16(format + 2);
  const uint32_t rate = Le32(format + 4);
  const uint32_t bits = Le16(format + 14);
  if (channels == 0 || (bits != 8 && bits != 16) || rate < kLowestWaveRate) return false;
  const uint32_t bytesPerSample = bits / 8;
  const uint64_t dataBytes = std::min<uint64_t>(size, file.BytesLeft());
  const uint64_t frames = dataBytes / (uint64_t{channels} * bytesPerSample);
  const uint64_t workBytes = frames * channels * bytesPerSample;
  if (frames >= kMaxWaveSamples || workBytes > kMaxDecodedSoundBytes) return false;

  std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[frames]);
  if (!data) return false;
  const auto count = static_cast<uint32_t>(frames);
  if (channels == 1 && bytesPerSample == 1) {
    if (!file.Read(data.get(), count)) return false;
  } else {
    std::unique_ptr<uint8_t[]> work(new (std::nothrow) uint8_t[workBytes]);
    if (!work || !file.Read(work.get(), static_cast<uint32_t>(workBytes))) return false;
    MixDownFrames(work.get(), count, channels, bytesPerSample, data.get());
  }
  out.data = std::move(data);
  out.rate = rate;
  out.length = count;
  return true;
}
