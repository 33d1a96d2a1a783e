#include "runtime/files/PackCodec.h"

#include <gtest/gtest.h>
#include <lzo/lzo1x.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Random stretches, runs longer than 17 bytes and copies from 1 to 2047
// bytes back, so every item kind of both formats occurs.
Bytes MixedData(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes data;
  while (data.size() < size) {
    const uint32_t kind = random() % 3;
    const size_t length = 1 + random() % 60;
    for (size_t k = 0; k < length && data.size() < size; ++k) {
      if (kind == 0 || data.empty()) {
        data.push_back(static_cast<uint8_t>(random()));
      } else if (kind == 1) {
        data.push_back(data.back());
      } else {
        const size_t distance = 1 + random() % 2047;
        data.push_back(data.size() >= distance ? data[data.size() - distance] : 0x55);
      }
    }
  }
  return data;
}

Bytes Encode(int32_t mode, const Bytes& input) {
  PackCodec codec(mode);
  const int32_t length = codec.Compress(input.data(), static_cast<int32_t>(input.size()));
  EXPECT_TRUE(codec.Succeeded());
  return Bytes(codec.Output(), codec.Output() + length);
}

Bytes Decode(int32_t mode, const Bytes& stored, bool* succeeded = nullptr) {
  PackCodec codec(mode);
  const int32_t length = codec.Decompress(stored.data(), static_cast<int32_t>(stored.size()));
  if (succeeded != nullptr) *succeeded = codec.Succeeded();
  return Bytes(codec.Output(), codec.Output() + length);
}

// The own mode's greedy encoder with a plain search of the whole window at
// every position: the longest match of 3 to 17 bytes at a distance of 1 to
// 2047, the newest of equally long ones; shorter matches give a literal.
Bytes EncodeOwnByFullSearch(const Bytes& input) {
  Bytes stream;
  size_t flagAt = 0;
  int items = 0;
  const auto item = [&](bool reference, std::initializer_list<uint8_t> bytes) {
    if (items == 0) {
      flagAt = stream.size();
      stream.push_back(0);
    }
    if (reference) stream[flagAt] |= static_cast<uint8_t>(0x80 >> items);
    stream.insert(stream.end(), bytes);
    items = (items + 1) % 8;
  };
  for (size_t i = 0; i < input.size();) {
    size_t bestLength = 0;
    size_t bestDistance = 0;
    const size_t window = i > 2047 ? i - 2047 : 0;
    for (size_t p = i; p-- > window;) {
      size_t k = 0;
      while (k < 17 && i + k < input.size() && input[p + k] == input[i + k]) ++k;
      if (k > bestLength) {
        bestLength = k;
        bestDistance = i - p;
      }
    }
    if (bestLength < 3) {
      item(false, {input[i]});
      i += 1;
    } else {
      item(true, {static_cast<uint8_t>((bestDistance >> 7) << 4 | (bestLength - 2)),
                  static_cast<uint8_t>(bestDistance & 127)});
      i += bestLength;
    }
  }
  item(true, {0});  // the end marker
  return stream;
}

TEST(PackCodecTest, RoundTripsInBothModes) {
  for (const int32_t mode : {PackCodec::kModeLzo, PackCodec::kModeOwn}) {
    for (const size_t size : {size_t{0}, size_t{1}, size_t{3}, size_t{4096}, size_t{1} << 20}) {
      for (const uint32_t seed : {1u, 2u}) {
        const Bytes input = MixedData(size, seed);
        bool succeeded = false;
        EXPECT_EQ(Decode(mode, Encode(mode, input), &succeeded), input) << "mode " << mode << " size " << size;
        EXPECT_TRUE(succeeded);
      }
    }
  }
}

// The stored form is a little-endian size and plain LZO1X data, so the
// library itself must read what the codec writes and the other way round.
TEST(PackCodecTest, LzoModeMatchesTheLibraryDirectly) {
  ASSERT_EQ(lzo_init(), LZO_E_OK);
  const Bytes input = MixedData(70000, 3);
  const Bytes stored = Encode(PackCodec::kModeLzo, input);
  ASSERT_GE(stored.size(), 4u);
  EXPECT_EQ(stored[0] | stored[1] << 8 | stored[2] << 16 | stored[3] << 24, 70000);
  Bytes plain(input.size());
  lzo_uint plainLength = plain.size();
  ASSERT_EQ(lzo1x_decompress_safe(stored.data() + 4, stored.size() - 4, plain.data(), &plainLength, nullptr), LZO_E_OK);
  EXPECT_EQ(plain, input);

  Bytes packed(input.size() + input.size() / 16 + 64 + 3 + 4);
  std::vector<lzo_align_t> work(LZO1X_1_MEM_COMPRESS / sizeof(lzo_align_t) + 1);
  lzo_uint packedLength = 0;
  ASSERT_EQ(lzo1x_1_compress(input.data(), input.size(), packed.data() + 4, &packedLength, work.data()), LZO_E_OK);
  packed.resize(packedLength + 4);
  packed[0] = 0x70, packed[1] = 0x11, packed[2] = 0x01, packed[3] = 0;  // 70000
  EXPECT_EQ(Decode(PackCodec::kModeLzo, packed), input);
}

// Inputs of up to 13 bytes are stored by LZO1X-1 as one literal run: a
// count byte of 17 + n, the bytes, then the end marker 0x11 0 0.
TEST(PackCodecTest, LzoModeStoresShortInputsAsLiterals) {
  const std::pair<Bytes, Bytes> cases[] = {
      {{}, {0, 0, 0, 0, 0x11, 0, 0}},
      {{'a', 'b', 'c'}, {3, 0, 0, 0, 0x14, 'a', 'b', 'c', 0x11, 0, 0}},
      {Bytes(13, 0xfe), {13, 0, 0, 0, 0x1e, 0xfe, 0xfe, 0xfe, 0xfe, 0xfe, 0xfe, 0xfe, 0xfe, 0xfe, 0xfe, 0xfe, 0xfe,
                         0xfe, 0x11, 0, 0}},
  };
  for (const auto& [input, stored] : cases) {
    EXPECT_EQ(Encode(PackCodec::kModeLzo, input), stored) << input.size();
    EXPECT_EQ(Decode(PackCodec::kModeLzo, stored), input) << input.size();
  }
}

TEST(PackCodecTest, LzoModeRefusesBrokenEntries) {
  const Bytes good = Encode(PackCodec::kModeLzo, MixedData(5000, 4));
  Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  Bytes wrongSize = good;
  wrongSize[0] ^= 1;  // the data decodes to another size than declared
  Bytes huge = good;
  huge[3] = 0xff;  // about 4 GiB claimed by a few KiB of data
  Bytes garbage(64, 0xee);
  const Bytes cases[] = {{}, {1, 2, 3}, truncated, wrongSize, huge, garbage};
  for (const Bytes& stored : cases) {
    bool succeeded = true;
    Decode(PackCodec::kModeLzo, stored, &succeeded);
    EXPECT_FALSE(succeeded) << stored.size();
  }
}

TEST(PackCodecTest, OwnModeStreamLayout) {
  const auto text = [](const char* s) { return Bytes(s, s + strlen(s)); };
  // Bytes 0..199, then 0, 1, 2 again: length 3 at distance 200, whose bit 7
  // goes to the high nibble of b1 (0x11) and bits 0..6 to b2 (72).
  std::pair<Bytes, Bytes> distant;
  for (int i = 0; i < 200; ++i) {
    if (i % 8 == 0) distant.second.push_back(0x00);
    distant.first.push_back(static_cast<uint8_t>(i));
    distant.second.push_back(static_cast<uint8_t>(i));
  }
  distant.first.insert(distant.first.end(), {0, 1, 2});
  distant.second.insert(distant.second.end(), {0xc0, 0x11, 72, 0x00});
  struct Case {
    Bytes input;
    Bytes stream;
  };
  const Case cases[] = {
      {{}, {0x80, 0x00}},
      {text("x"), {0x40, 'x', 0x00}},
      // Three literals, then length 6 at distance 3, then the end marker.
      {text("abcabcabc"), {0x18, 'a', 'b', 'c', 0x04, 0x03, 0x00}},
      // Eight literals fill a group; the end marker starts a new one.
      {text("abcdefgh"), {0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x80, 0x00}},
      // A run: one reference of the longest length 17, then two literals
      // where fewer than 3 bytes are left.
      {Bytes(20, 'a'), {0x48, 'a', 0x0f, 0x01, 'a', 'a', 0x00}},
      {distant.first, distant.second},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Encode(PackCodec::kModeOwn, c.input), c.stream);
    EXPECT_EQ(Decode(PackCodec::kModeOwn, c.stream), c.input);
  }
}

// Few distinct bytes fill the 16-slot buckets at once, so the longest
// matches usually lie beyond them and only the scan of the rest of the
// window finds them.
TEST(PackCodecTest, OwnModeEncoderFindsWhatAFullSearchFinds) {
  std::mt19937 random(7);
  for (const uint32_t symbols : {2u, 3u, 4u}) {
    Bytes input(12000);
    for (uint8_t& byte : input) byte = static_cast<uint8_t>('a' + random() % symbols);
    EXPECT_EQ(Encode(PackCodec::kModeOwn, input), EncodeOwnByFullSearch(input)) << symbols;
  }
  const Bytes mixed = MixedData(12000, 5);
  EXPECT_EQ(Encode(PackCodec::kModeOwn, mixed), EncodeOwnByFullSearch(mixed));
}

// A second decoding starts from a zeroed ring, whatever the first left.
TEST(PackCodecTest, OwnModeDecoderStartsEachStreamFromAZeroedRing) {
  PackCodec codec(PackCodec::kModeOwn);
  const Bytes first = Encode(PackCodec::kModeOwn, MixedData(3000, 6));
  codec.Decompress(first.data(), static_cast<int32_t>(first.size()));
  // Length 3 at distance 261, before any output of this stream.
  const Bytes second = {0xc0, 0x21, 0x05, 0x00};
  ASSERT_EQ(codec.Decompress(second.data(), static_cast<int32_t>(second.size())), 3);
  EXPECT_EQ(Bytes(codec.Output(), codec.Output() + 3), Bytes(3, 0));
}

TEST(PackCodecTest, OwnModeDecoderStaysInsideItsInput) {
  struct Case {
    Bytes stream;
    Bytes output;
    bool ended;
  };
  const Case cases[] = {
      {{}, {}, false},
      {{0x00, 'a', 'b'}, {'a', 'b'}, false},  // no end marker
      {{0x40, 'a'}, {'a'}, false},            // flag promises a reference that never comes
      {{0x40, 'a', 0x01}, {'a'}, false},      // reference cut after its first byte
      // A reference before any output reads the zeroed ring.
      {{0x80, 0x21, 0x05, 0x00}, {0, 0, 0, 0}, false},  // then a literal 0
      {{0xc0, 0x21, 0x05, 0x00}, {0, 0, 0}, true},
      // Distance bits 7..10 in the high nibble of b1: length 2, distance 300.
      {{0x80, 0x20, 0x2c}, {0, 0}, false},
  };
  for (const Case& c : cases) {
    bool ended = false;
    EXPECT_EQ(Decode(PackCodec::kModeOwn, c.stream, &ended), c.output);
    EXPECT_EQ(ended, c.ended);
  }
}

TEST(PackCodecTest, OwnModeOutputGrowsByKibibyteSteps) {
  // Literal-only streams of n bytes: groups of a zero flag and 8 literals.
  const auto literals = [](size_t n) {
    Bytes stream;
    size_t flag = 0;
    for (size_t i = 0; i <= n; ++i) {
      if (i % 8 == 0) {
        flag = stream.size();
        stream.push_back(0);
      }
      if (i < n) stream.push_back(static_cast<uint8_t>(i));
    }
    stream[flag] = static_cast<uint8_t>(0x80 >> (n % 8));
    stream.push_back(0);
    return stream;
  };
  const std::pair<size_t, int32_t> cases[] = {{1, 1032}, {1024, 1032}, {1025, 2056}, {2049, 3080}};
  for (const auto& [length, capacity] : cases) {
    const Bytes stream = literals(length);
    PackCodec codec(PackCodec::kModeOwn);
    EXPECT_EQ(codec.Decompress(stream.data(), static_cast<int32_t>(stream.size())), static_cast<int32_t>(length));
    EXPECT_EQ(codec.OutputCapacity(), capacity) << length;
    EXPECT_TRUE(codec.Succeeded());
  }
}

}  // namespace
