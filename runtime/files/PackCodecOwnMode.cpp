// The codec's own LZ77 mode. A stream is a sequence of groups: one flag byte,
// then up to 8 items, bit 7 of the flag describing the first. A clear bit is
// a literal byte; a set bit a back reference b1 b2 with length (b1 & 15) + 2
// and distance (b1 >> 4) * 128 + b2 into a 2048-byte history ring. A back
// reference whose b1 is 0 ends the stream.
#include <algorithm>
#include <cstring>

#include "runtime/files/PackCodec.h"

namespace {

constexpr int32_t kMaxMatch = 17;
constexpr int32_t kMinMatch = 3;
constexpr int32_t kMaxDistance = 2047;

// The bucket of a position: the low 6 bits of its byte and of the next one
// (0 for the last position, which has no next byte).
int32_t BucketKey(const uint8_t* input, int32_t length, int32_t position) {
  const int32_t next = position + 1 < length ? input[position + 1] & 63 : 0;
  return (input[position] & 63) * 64 + next;
}

}  // namespace

void PackCodec::PutByte(uint8_t byte) {
  // The output grows linearly, one 1 KiB step whenever a step fills up.
  if (outputLength_ % 1024 == 0) {
    const int32_t capacity = outputLength_ / 1024 * 1024 + 1032;
    uint8_t* grown = new uint8_t[capacity];
    if (outputLength_ > 0) memcpy(grown, output_, outputLength_);
    delete[] output_;
    output_ = grown;
    outputCapacity_ = capacity;
  }
  output_[outputLength_++] = byte;
  ring_[ringIndex_] = byte;
  ringIndex_ = static_cast<int16_t>((ringIndex_ + 1) & (kRingSize - 1));
}

void PackCodec::RememberPosition(const uint8_t* input, int32_t length, int32_t position) {
  int32_t* slots = positions_.get() + BucketKey(input, length, position) * kBucketSlots;
  memmove(slots + 1, slots, (kBucketSlots - 1) * sizeof *slots);
  slots[0] = position;
}

int32_t PackCodec::FindMatch(const uint8_t* input, int32_t length, int32_t position, int32_t* distance) const {
  const int32_t window = std::max(0, position - kMaxDistance);
  const int32_t limit = std::min(kMaxMatch, length - position);
  int32_t bestLength = 0;
  int32_t bestPosition = -1;
  // Returns true once no later candidate can do better.
  const auto consider = [&](int32_t candidate) {
    int32_t k = 0;
    while (k < limit && input[candidate + k] == input[position + k]) ++k;
    if (k > bestLength) {
      bestLength = k;
      bestPosition = candidate;
    }
    return bestLength == limit;
  };

  const int32_t* slots = positions_.get() + BucketKey(input, length, position) * kBucketSlots;
  int32_t seen = 0;
  bool done = false;
  for (; seen < kBucketSlots && slots[seen] >= window && !done; ++seen) done = consider(slots[seen]);
  // A full bucket may have dropped older matches: scan the rest of the window.
  if (!done && seen == kBucketSlots) {
    for (int32_t candidate = slots[kBucketSlots - 1] - 1; candidate >= window && !done; --candidate)
      done = consider(candidate);
  }
  *distance = position - bestPosition;
  return bestLength;
}

int32_t PackCodec::CompressOwn(const uint8_t* input, int32_t length) {
  if (!positions_) positions_.reset(new int32_t[kBuckets * kBucketSlots]);
  std::fill_n(positions_.get(), kBuckets * kBucketSlots, -1);

  uint8_t flags = 0;
  uint8_t items[2 * 8];
  int32_t itemBytes = 0;
  int32_t itemCount = 0;
  const auto flushGroup = [&] {
    PutByte(flags);
    for (int32_t k = 0; k < itemBytes; ++k) PutByte(items[k]);
    flags = 0;
    itemBytes = 0;
    itemCount = 0;
  };
  const auto endItem = [&] {
    if (++itemCount == 8) flushGroup();
  };

  int32_t position = 0;
  while (position < length) {
    int32_t distance = 0;
    const int32_t matched = position == 0 ? 0 : FindMatch(input, length, position, &distance);
    if (matched < kMinMatch) {
      RememberPosition(input, length, position);
      items[itemBytes++] = input[position++];
    } else {
      flags |= static_cast<uint8_t>(0x80 >> itemCount);
      items[itemBytes++] = static_cast<uint8_t>(((distance >> 7) << 4) | (matched - 2));
      items[itemBytes++] = static_cast<uint8_t>(distance & 127);
      for (int32_t k = 0; k < matched; ++k) RememberPosition(input, length, position + k);
      position += matched;
    }
    endItem();
  }
  // End marker: a back reference whose first byte is 0.
  flags |= static_cast<uint8_t>(0x80 >> itemCount);
  items[itemBytes++] = 0;
  flushGroup();
  succeeded_ = true;
  return outputLength_;
}

int32_t PackCodec::DecompressOwn(const uint8_t* input, int32_t length) {
  int32_t at = 0;
  while (at < length) {
    const uint8_t flags = input[at++];
    for (int32_t item = 0; item < 8; ++item) {
      if ((flags & (0x80 >> item)) == 0) {
        if (at >= length) return outputLength_;
        PutByte(input[at++]);
        continue;
      }
      if (at >= length) return outputLength_;
      const uint8_t b1 = input[at++];
      if (b1 == 0) {
        succeeded_ = true;
        return outputLength_;
      }
      if (at >= length) return outputLength_;
      const uint8_t b2 = input[at++];
      const int32_t count = (b1 & 15) + 2;
      const int32_t distance = (b1 >> 4) * 128 + b2;
      for (int32_t k = 0; k < count; ++k) PutByte(ring_[(ringIndex_ - distance) & (kRingSize - 1)]);
    }
  }
  // Input ended without an end marker.
  return outputLength_;
}
