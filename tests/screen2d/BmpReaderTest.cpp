#include "runtime/screen2d/BmpReader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>

#include "tests/HangGuard.h"
#include "tests/screen2d/BmpTestFiles.h"

namespace {

using bmptest::Bmp;
using bmptest::PutLE;

struct Texel {
  uint8_t r, g, b, a;
  bool operator==(const Texel&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Texel& t) {
  return os << "(" << int(t.r) << "," << int(t.g) << "," << int(t.b) << "," << int(t.a) << ")";
}

Texel At(const TexelImage& image, int column, int row) {
  const uint8_t* p = image.At(column, row);
  return Texel{p[0], p[1], p[2], p[3]};
}

// Reads the bytes as a file, through the reader the loaders use.
bool Read(const std::vector<uint8_t>& file, BmpImage& bmp) {
  FILE* f = tmpfile();
  if (f == nullptr) return false;
  const bool written = fwrite(file.data(), 1, file.size(), f) == file.size();
  rewind(f);
  const bool read = written && ReadBmp(f, bmp);
  fclose(f);
  return read;
}

TexelImage Decode(const std::vector<uint8_t>& file, BmpRegion region = {}, BmpKey key = {},
                  int32_t maxSide = 4096) {
  BmpImage bmp;
  EXPECT_TRUE(Read(file, bmp));
  TexelImage image;
  DecodeBmpRegion(bmp, region, key, maxSide, image);
  return image;
}

// A 5 x 2 picture in each depth: 5 pixels make 15 and 20 row bytes that
// need padding, so a wrong row length shows as shifted pixels.
TEST(BmpReader, ReadsEveryDepthBottomUpIntoTexelRows) {
  const std::vector<uint32_t> picture = {0x0000ff, 0x00ff00, 0xff0000, 0x102030, 0x405060,
                                         0x708090, 0xa0b0c0, 0xd0e0f0, 0x010203, 0xffffff};
  const std::vector<uint32_t> palette = {0x0000ff, 0x00ff00, 0xff0000, 0x102030, 0x405060,
                                         0x708090, 0xa0b0c0, 0xd0e0f0, 0x010203, 0xffffff};
  const std::vector<uint32_t> indices = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  struct Case {
    int bitCount;
    std::vector<uint8_t> file;
    uint32_t rowBytes;
  };
  const Case cases[] = {{8, Bmp(5, 2, 8, indices, palette), 8},
                        {24, Bmp(5, 2, 24, picture), 16},
                        {32, Bmp(5, 2, 32, picture), 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bitCount);
    BmpImage bmp;
    ASSERT_TRUE(Read(c.file, bmp));
    EXPECT_EQ(bmp.rowBytes, c.rowBytes);
    const TexelImage image = Decode(c.file, {}, BmpKey{0, false});
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 2);
    for (int line = 0; line < 2; ++line) {
      for (int x = 0; x < 5; ++x) {
        const uint32_t colour = picture[line * 5 + x];
        // Texel row 0 is the picture's bottom line.
        EXPECT_EQ(At(image, x, 1 - line),
                  (Texel{uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), 255}))
            << "x " << x << " line " << line;
      }
      for (int x = 5; x < 8; ++x) EXPECT_EQ(At(image, x, 1 - line), (Texel{0, 0, 0, 0}));
    }
  }
}

// A negative height stores the rows from the top down: the same picture
// either way round gives the same texels, in every depth, whole or in part.
TEST(BmpReader, NegativeHeightReadsRowsTopDown) {
  const uint32_t red = 0x0000ff, blue = 0xff0000;
  std::vector<uint32_t> picture(8 * 8, blue);
  std::fill(picture.begin(), picture.begin() + 8 * 4, red);  // red over blue
  picture[0] = 0x112233;
  const std::vector<uint32_t> palette = {red, blue, 0x112233};
  std::vector<uint32_t> indices(8 * 8, 1);
  std::fill(indices.begin(), indices.begin() + 8 * 4, 0);
  indices[0] = 2;
  for (const int bitCount : {8, 24, 32}) {
    SCOPED_TRACE(bitCount);
    const auto file = [&](int32_t height) {
      return bitCount == 8 ? Bmp(8, height, 8, indices, palette) : Bmp(8, height, bitCount, picture);
    };
    for (const BmpRegion region : {BmpRegion{}, BmpRegion{1, 2, 5, 4}}) {
      const TexelImage up = Decode(file(8), region, BmpKey{0, false});
      const TexelImage down = Decode(file(-8), region, BmpKey{0, false});
      EXPECT_EQ(up.texels, down.texels);
    }
    const TexelImage down = Decode(file(-8), {}, BmpKey{0, false});
    EXPECT_EQ(At(down, 0, 7), (Texel{0x33, 0x22, 0x11, 255})) << "the top-left pixel on the top texel row";
    EXPECT_EQ(At(down, 3, 6), (Texel{255, 0, 0, 255}));
    EXPECT_EQ(At(down, 3, 1), (Texel{0, 0, 255, 255}));
  }
}

TEST(BmpReader, PaletteIndexBeyondStoredPaletteReadsBlack) {
  const TexelImage image = Decode(Bmp(2, 1, 8, {1, 7}, {0x0000ff, 0x00ff00}), {}, BmpKey{0, false});
  EXPECT_EQ(At(image, 0, 0), (Texel{0, 255, 0, 255}));
  EXPECT_EQ(At(image, 1, 0), (Texel{0, 0, 0, 255}));
}

TEST(BmpReader, TextureSidesArePowersOfTwoOfAtLeastTwo) {
  const std::array<std::array<int32_t, 2>, 6> cases = {
      {{1, 2}, {2, 2}, {3, 4}, {64, 64}, {65, 128}, {0, 2}}};
  for (const auto& [size, side] : cases) EXPECT_EQ(TextureSideFor(size), side) << size;
}

// Key pixel in the middle of a 5 x 5 picture: its inner neighbours (off
// the outermost rows and columns) are averaged; key pixels whose neighbours
// are all transparent or on the border stay 0, 0, 0, 0.
TEST(BmpReader, KeyColourIsTransparentWithTheAverageOfInnerNeighbours) {
  const uint32_t K = kKeyColour;
  // clang-format off
  const std::vector<uint32_t> picture = {
      K,        K,        K,        K,        K,
      K,        0x000010, 0x000020, 0x000030, K,
      K,        0x000040, K,        0x000050, K,
      K,        0x000060, 0x000070, 0x000081, K,
      K,        K,        K,        K,        K};
  // clang-format on
  const TexelImage image = Decode(Bmp(5, 5, 24, picture));
  ASSERT_EQ(image.width, 8);
  // Picture line 2 is texel row 2; its 8 neighbours' reds sum to 577.
  EXPECT_EQ(At(image, 2, 2), (Texel{577 / 8, 0, 0, 0}));
  // The corner (0, 0) of the picture (texel row 4) sees only (1, 1) = 0x10.
  EXPECT_EQ(At(image, 0, 4), (Texel{0x10, 0, 0, 0}));
  // Beyond the picture: no opaque neighbour, stays empty.
  EXPECT_EQ(At(image, 6, 2), (Texel{0, 0, 0, 0}));
  // Opaque pixels are untouched.
  EXPECT_EQ(At(image, 1, 3), (Texel{0x10, 0, 0, 255}));
}

TEST(BmpReader, KeyPixelWithOnlyBorderNeighboursStaysEmpty) {
  const uint32_t K = kKeyColour;
  // In a 3 x 2 picture every neighbour lies on the outermost rows.
  const TexelImage image = Decode(Bmp(3, 2, 24, {0x0000ff, K, 0x0000ff, 0x0000ff, 0x0000ff, 0x0000ff}));
  EXPECT_EQ(At(image, 1, 1), (Texel{0, 0, 0, 0}));
}

TEST(BmpReader, FontKeyBlackIsTransparentWithoutEdgeFill) {
  const std::vector<uint32_t> picture = {0, 0, 0, 0, 0xffffff, 0, 0, 0, 0};
  const TexelImage image = Decode(Bmp(3, 3, 24, picture), {}, BmpKey{0, true});
  EXPECT_EQ(At(image, 1, 1), (Texel{255, 255, 255, 255}));
  EXPECT_EQ(At(image, 0, 1), (Texel{0, 0, 0, 0}));
}

TEST(BmpReader, RegionCountsFromTheTopLeftAndLeavesOutsidePixelsEmpty) {
  // 3 x 3 picture, pixel value = 0x10 * (line * 3 + x) + 1 in red.
  std::vector<uint32_t> picture;
  for (uint32_t i = 0; i < 9; ++i) picture.push_back(0x10 * i + 1);
  const TexelImage image = Decode(Bmp(3, 3, 24, picture), BmpRegion{2, 1, 2, 2});
  ASSERT_EQ(image.width, 2);
  // Region row 0 (picture line 1) lands in texel row 1.
  EXPECT_EQ(At(image, 0, 1), (Texel{0x51, 0, 0, 255}));
  EXPECT_EQ(At(image, 0, 0), (Texel{0x81, 0, 0, 255}));
  EXPECT_EQ(At(image, 1, 1).a, 0);
  EXPECT_EQ(At(image, 1, 0).a, 0);
}

TEST(BmpReader, RegionIsClampedToTheLargestTexture) {
  std::vector<uint32_t> picture(40 * 3, 0x203040);
  const TexelImage image = Decode(Bmp(40, 3, 24, picture), {}, {}, 16);
  EXPECT_EQ(image.width, 16);
  EXPECT_EQ(image.height, 4);
}

std::vector<uint8_t> WithU32(std::vector<uint8_t> file, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * i));
  return file;
}

TEST(BmpReader, RefusesHostileHeaders) {
  const std::vector<uint8_t> good = Bmp(4, 4, 24, std::vector<uint32_t>(16, 0x123456));
  std::vector<uint8_t> badMagic = good;
  badMagic[1] = 'X';
  std::vector<uint8_t> depth16 = good;
  depth16[28] = 16;
  std::vector<uint8_t> depth1 = good;
  depth1[28] = 1;
  std::vector<uint8_t> cut = good;
  cut.pop_back();
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  const Case cases[] = {
      {"empty", {}},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 14)},
      {"bad magic", badMagic},
      {"data offset past the end", WithU32(good, 10, static_cast<uint32_t>(good.size()) + 1)},
      {"data offset inside the header", WithU32(good, 10, 20)},
      {"data offset huge", WithU32(good, 10, 0xffffffffu)},
      {"width 0", WithU32(good, 18, 0)},
      {"width negative", WithU32(good, 18, static_cast<uint32_t>(-4))},
      {"width huge", WithU32(good, 18, 0x7fffffff)},
      {"height 0", WithU32(good, 22, 0)},
      {"height INT_MIN", WithU32(good, 22, 0x80000000u)},
      {"height huge", WithU32(good, 22, 0x40000000)},
      {"16 bits", depth16},
      {"1 bit", depth1},
      {"pixel data cut short", cut},
  };
  for (const Case& c : cases) {
    BmpImage bmp;
    EXPECT_FALSE(Read(c.file, bmp)) << c.what;
  }
  BmpImage bmp;
  EXPECT_TRUE(Read(good, bmp));
}

// The compressed files a common converter writes would read as noise: only
// uncompressed rows, and 32-bit bit fields with the masks of uncompressed
// rows, are read.
std::vector<uint8_t> WithBitFields(std::vector<uint8_t> file, uint32_t red, uint32_t green,
                                   uint32_t blue) {
  std::vector<uint8_t> masks;
  PutLE(masks, red, 4);
  PutLE(masks, green, 4);
  PutLE(masks, blue, 4);
  file.insert(file.begin() + 54, masks.begin(), masks.end());
  file = WithU32(file, 30, 3);
  file = WithU32(file, 10, 54 + 12);
  return WithU32(file, 2, static_cast<uint32_t>(file.size()));
}

TEST(BmpReader, CompressedImagesAreRefusedBitFieldsWithUsualMasksRead) {
  const std::vector<uint32_t> palette = {0x0000ff, 0x00ff00, 0xff0000};
  const std::vector<uint32_t> picture = {0x0000ff, 0x00ff00, 0xff0000, 0x102030,
                                         0x405060, 0x708090, 0xa0b0c0, 0xd0e0f0};
  // Run-length rows, bottom first: (count, index) pairs, 0 0 ends a line,
  // 0 1 the image. Twelve bytes: enough to pass for the 8 bytes of two
  // uncompressed rows.
  const std::vector<uint8_t> rle = {2, 1, 2, 2, 0, 0, 4, 0, 0, 0, 0, 1};
  const std::vector<uint8_t> rgb24 = Bmp(4, 2, 24, picture);
  const std::vector<uint8_t> rgb32 = Bmp(4, 2, 32, picture);
  const std::vector<uint8_t> indexed = Bmp(4, 2, 8, {0, 0, 0, 0, 1, 1, 2, 2}, palette);
  const struct {
    const char* what;
    std::vector<uint8_t> file;
    bool read;
  } cases[] = {
      {"8-bit run-length", bmptest::Rle8Bmp(4, 2, palette, rle), false},
      {"8-bit marked 4-bit run-length", WithU32(indexed, 30, 2), false},
      {"24-bit marked bit fields", WithU32(rgb24, 30, 3), false},
      {"24-bit marked JPEG", WithU32(rgb24, 30, 4), false},
      {"24-bit marked PNG", WithU32(rgb24, 30, 5), false},
      {"32-bit alpha bit fields", WithU32(rgb32, 30, 6), false},
      {"32-bit bit fields, red and blue swapped",
       WithBitFields(rgb32, 0x000000ff, 0x0000ff00, 0x00ff0000), false},
      {"32-bit bit fields, 5-6-5 masks", WithBitFields(rgb32, 0xf800, 0x07e0, 0x001f), false},
      {"32-bit bit fields, usual masks", WithBitFields(rgb32, 0x00ff0000, 0x0000ff00, 0x000000ff),
       true},
      {"core header of 12 bytes", WithU32(rgb24, 14, 12), false},
  };
  const TexelImage uncompressed = Decode(rgb32, {}, BmpKey{0, false});
  for (const auto& c : cases) {
    BmpImage bmp;
    EXPECT_EQ(Read(c.file, bmp), c.read) << c.what;
    if (c.read) {
      EXPECT_EQ(Decode(c.file, {}, BmpKey{0, false}).texels, uncompressed.texels) << c.what;
    }
  }
}

// The headers are read and checked first; then only the pixel rows they
// announce are read, whatever else the file holds.
TEST(BmpReader, ReadsOnlyTheHeadersAndTheRowsTheyAnnounce) {
  const std::string trailing = bmptest::TempPath("trailing.bmp");
  const std::string noBmp = bmptest::TempPath("large-no-bmp.bmp");
  ASSERT_TRUE(bmptest::WriteFile(trailing, Bmp(2, 2, 24, {1, 2, 3, 4})));
  ASSERT_TRUE(bmptest::WriteFile(noBmp, {}));
  ASSERT_EQ(truncate(trailing.c_str(), bmptest::kLargeFile), 0);
  ASSERT_EQ(truncate(noBmp.c_str(), bmptest::kLargeFile), 0);
  const struct {
    std::string path;
    int32_t width;
  } files[] = {{trailing, 2}, {noBmp, 0}, {"/dev/zero", 0}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.path);
    uint64_t before = bmptest::BytesReadSoFar();
    EXPECT_EQ(ProbeBmpSize(f.path.c_str()).width, f.width);
    EXPECT_LT(bmptest::BytesReadSoFar() - before, bmptest::kFewBuffers);
    FILE* file = fopen(f.path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    before = bmptest::BytesReadSoFar();
    BmpImage bmp;
    EXPECT_EQ(ReadBmp(file, bmp), f.width != 0);
    fclose(file);
    EXPECT_LT(bmptest::BytesReadSoFar() - before, bmptest::kFewBuffers);
    EXPECT_EQ(bmp.pixels.size(), f.width != 0 ? 16u : 0u);
  }
}

// A pipe with no writer and a link to an endless device are no images: the
// probe answers at once instead of waiting in the open or reading forever.
TEST(BmpReader, ProbeGivesTheSizeOrZeroForMissingAndBrokenFiles) {
  HangGuard guard;
  const std::string good = bmptest::TempPath("probe-good.bmp");
  const std::string broken = bmptest::TempPath("probe-broken.bmp");
  const std::string pipe = bmptest::TempPath("probe-pipe.bmp");
  const std::string zero = bmptest::TempPath("probe-zero.bmp");
  ASSERT_TRUE(bmptest::WriteFile(good, Bmp(3, -5, 24, std::vector<uint32_t>(15, 1))));
  ASSERT_TRUE(bmptest::WriteFile(broken, {'B', 'M', 0, 0}));
  unlink(pipe.c_str());
  unlink(zero.c_str());
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
  const BmpSize size = ProbeBmpSize(good.c_str());
  EXPECT_EQ(size.width, 3);
  EXPECT_EQ(size.height, 5);
  for (const std::string& path : {broken, bmptest::TempPath("no-such-file.bmp"), pipe, zero}) {
    guard.Step(path);
    const BmpSize none = ProbeBmpSize(path.c_str());
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
  }
}

}  // namespace
