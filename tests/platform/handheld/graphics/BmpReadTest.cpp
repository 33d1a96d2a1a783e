/*
 * Tests ReadBmpFile and ReadBmpSize on the emulated device. Each test builds a bitmap file byte by
 * byte with BmpHeaders and the Bytes writers, stores it with WriteDeviceFile, and loads it by a
 * device path. It then checks the BitmapImage record. The loaded pixels hold three bytes (blue,
 * green, red) per pixel, with rows kept bottom first whatever the file's row order. A failed load
 * must leave the pixels null and the width 0, even over an earlier good load.
 */
#include "platform/handheld/BmpFile.h"

#include <algorithm>

#include "tests/platform/handheld/graphics/GraphicsFixture.h"

namespace {

using BmpReadTest = GraphicsTest;

// The blue, green, red bytes of stored row `row` (bottom first), column x.
std::vector<uint8_t> Stored(const BitmapImage& image, int32_t x, int32_t row) {
  // For width 3, row 1, x 2, the offset is (1 * 3 + 2) * 3 = 15, so bytes 15 to 17 are read; the
  // loaded rows have no padding.
  const uint8_t* p = image.pixels.get() + (row * image.width + x) * 3;
  return {p[0], p[1], p[2]};
}

// A 3 x 2 picture of 24-bit rows: three bytes of padding after each row.
Bytes ThreeByTwo24() {
  // A row of three pixels is 9 bytes, padded to 12, so the two rows take the 24 bytes the second
  // argument gives.
  Bytes b = BmpHeaders({3, 2, 24}, 24);
  b.Raw({1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0});
  b.Raw({11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0});
  return b;
}

TEST_F(BmpReadTest, RowsSkipTheirPaddingAndKeepTheFileOrder) {
  WriteDeviceFile("pad.bmp", ThreeByTwo24().data);
  // Four 3-byte pixels make 12 bytes, already a multiple of four, so this row has no padding to
  // skip.
  Bytes four = BmpHeaders({4, 1, 24}, 12);
  four.Raw({1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4});
  WriteDeviceFile("nopad.bmp", four.data);

  BitmapImage image;
  ReadBmpFile(image, "\\pad.bmp");
  ASSERT_NE(image.pixels, nullptr);
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.depth, 3);
  EXPECT_EQ(Stored(image, 0, 0), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(Stored(image, 2, 0), (std::vector<uint8_t>{7, 8, 9}));
  EXPECT_EQ(Stored(image, 0, 1), (std::vector<uint8_t>{11, 12, 13}));
  EXPECT_EQ(Stored(image, 2, 1), (std::vector<uint8_t>{17, 18, 19}));

  // The same record is reused: the new load replaces the old one, and the file is reached with
  // forward slashes and an upper-case name.
  ReadBmpFile(image, "/NOPAD.BMP");
  ASSERT_NE(image.pixels, nullptr);
  EXPECT_EQ(Stored(image, 3, 0), (std::vector<uint8_t>{4, 4, 4}));
}

// A negative height stores the rows from the top down: the record holds
// the same rows, bottom first, as for the picture stored bottom-up.
TEST_F(BmpReadTest, TopDownRowsAreKeptBottomFirst) {
  // Height -2 marks top-down storage, so the first row written (11 to 19) is the top row here.
  Bytes down = BmpHeaders({3, -2, 24}, 24);
  down.Raw({11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0});
  down.Raw({1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0});
  WriteDeviceFile("down.bmp", down.data);
  WriteDeviceFile("up.bmp", ThreeByTwo24().data);
  BitmapImage up, image;
  ReadBmpFile(up, "\\up.bmp");
  ReadBmpFile(image, "\\down.bmp");
  ASSERT_NE(image.pixels, nullptr);
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  // 18 bytes is 3 pixels by 2 rows by 3 bytes: the whole picture matches the bottom-up file.
  EXPECT_TRUE(std::equal(image.pixels.get(), image.pixels.get() + 18, up.pixels.get()));
  EXPECT_EQ(Stored(image, 0, 0), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(Stored(image, 2, 1), (std::vector<uint8_t>{17, 18, 19}));
}

TEST_F(BmpReadTest, ThirtyTwoBitPixelsLoseTheirFourthByte) {
  // Each 32-bit pixel takes four bytes; the 99s are the dropped fourth bytes.
  Bytes b = BmpHeaders({2, 1, 32}, 8);
  b.Raw({10, 20, 30, 99, 40, 50, 60, 99});
  WriteDeviceFile("a.bmp", b.data);
  BitmapImage image;
  ReadBmpFile(image, "\\a.bmp");
  ASSERT_NE(image.pixels, nullptr);
  EXPECT_EQ(Stored(image, 0, 0), (std::vector<uint8_t>{10, 20, 30}));
  EXPECT_EQ(Stored(image, 1, 0), (std::vector<uint8_t>{40, 50, 60}));
}

TEST_F(BmpReadTest, EightBitPixelsBecomeTheirPaletteColoursFromAFullPalette) {
  // 54 bytes is the 14-byte file header plus the 40-byte info header; 1024 bytes is 256 palette
  // entries of four bytes.
  Bytes b = BmpHeaders({3, 1, 8, 0, 1024}, 4);
  ASSERT_EQ(b.data.size(), 54u);
  // Entry i is blue i, green 0, red 255 - i, so index 7 gives 7, 0, 248.
  for (int i = 0; i < 256; ++i) b.U8(static_cast<uint8_t>(i)).U8(0).U8(static_cast<uint8_t>(255 - i)).U8(0);
  b.Raw({0, 7, 255, 0});
  WriteDeviceFile("p.bmp", b.data);
  ASSERT_EQ(b.data[10] | b.data[11] << 8, 1078);

  BitmapImage image;
  ReadBmpFile(image, "\\p.bmp");
  ASSERT_NE(image.pixels, nullptr);
  // The file's offset field holds 1078 (54 + 1024), while the record keeps 1024 here.
  EXPECT_EQ(image.dataOffset, 1024u);
  EXPECT_EQ(Stored(image, 0, 0), (std::vector<uint8_t>{0, 0, 255}));
  EXPECT_EQ(Stored(image, 1, 0), (std::vector<uint8_t>{7, 0, 248}));
  EXPECT_EQ(Stored(image, 2, 0), (std::vector<uint8_t>{255, 0, 0}));
}

// The same 4 x 2 picture, as plain 8-bit rows and run-length encoded. Read
// as plain rows, the encoded bytes would still be valid palette indices.
TEST_F(BmpReadTest, RunLengthEncodedPicturesAreRefusedWhileTheSamePlainOneLoads) {
  // Four entries in blue, green, red order: index 0 is red, 1 green, 2 blue, 3 black.
  const std::initializer_list<uint8_t> palette = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0};
  Bytes plain = BmpHeaders({4, 2, 8, 0, 16}, 8);
  plain.Raw(palette).Raw({0, 0, 1, 1, 2, 2, 2, 2});
  WriteDeviceFile("plain.bmp", plain.data);
  // Runs of two: index 0, index 1, end of line; index 2, index 2, end of picture.
  Bytes rle = BmpHeaders({4, 2, 8, 1, 16}, 12);
  // Compression field 1; every byte here is 0, 1 or 2, each a valid index into the four-entry
  // palette.
  rle.Raw(palette).Raw({2, 0, 2, 1, 0, 0, 2, 2, 2, 2, 0, 1});
  WriteDeviceFile("rle.bmp", rle.data);

  BitmapImage image;
  ReadBmpFile(image, "\\rle.bmp");
  EXPECT_EQ(image.pixels, nullptr);

  ReadBmpFile(image, "\\plain.bmp");
  ASSERT_NE(image.pixels, nullptr);
  EXPECT_EQ(Stored(image, 0, 0), (std::vector<uint8_t>{0, 0, 255}));
  EXPECT_EQ(Stored(image, 1, 0), (std::vector<uint8_t>{0, 0, 255}));
  EXPECT_EQ(Stored(image, 2, 0), (std::vector<uint8_t>{0, 255, 0}));
  EXPECT_EQ(Stored(image, 3, 0), (std::vector<uint8_t>{0, 255, 0}));
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Stored(image, x, 1), (std::vector<uint8_t>{255, 0, 0}));
}

TEST_F(BmpReadTest, ThirtyTwoBitFieldsLoadOnlyWithTheByteMasks) {
  for (const bool byteMasks : {true, false}) {
    // Compression 3 puts three masks in place of a palette; only red 0x00FF0000 and green
    // 0x0000FF00 load, not the two swapped.
    Bytes b = BmpHeaders({1, 1, 32, 3, 12}, 4);
    b.U32(byteMasks ? 0x00FF0000 : 0x0000FF00).U32(byteMasks ? 0x0000FF00 : 0x00FF0000).U32(0xFF);
    b.Raw({1, 2, 3, 0});
    WriteDeviceFile("f.bmp", b.data);
    BitmapImage image;
    ReadBmpFile(image, "\\f.bmp");
    ASSERT_EQ(image.pixels != nullptr, byteMasks);
    if (byteMasks) {
      EXPECT_EQ(Stored(image, 0, 0), (std::vector<uint8_t>{1, 2, 3}));
    }
  }
}

TEST_F(BmpReadTest, LaterInfoHeadersKeepTheirFirstFortyBytesAndFindThePixelsAtTheOffset) {
  // A 124-byte info header: the pixels lie past it, located through the data offset.
  Bytes b = BmpHeaders({1, 1, 24, 0, 0, 124}, 4);
  b.Raw({5, 6, 7, 0});
  WriteDeviceFile("v5.bmp", b.data);
  BitmapImage image;
  ReadBmpFile(image, "\\v5.bmp");
  ASSERT_NE(image.pixels, nullptr);
  EXPECT_EQ(image.infoSize, 124u);
  EXPECT_EQ(image.bitsPerPixel, 24);
  EXPECT_EQ(Stored(image, 0, 0), (std::vector<uint8_t>{5, 6, 7}));
}

// Each damaged file fails to load, leaving no pixels behind from an earlier
// good load.
TEST_F(BmpReadTest, DamagedHeadersAndShortFilesAreFailedLoads) {
  // Little-endian fields are edited in place: offset 10 is the data offset, 14 the info size, 18
  // the width, 22 the height, 28 the bits per pixel.
  auto edit = [](Bytes b, size_t at, std::initializer_list<uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), b.data.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
  };
  auto cut = [](Bytes b, size_t size) {
    b.data.resize(size);
    return b;
  };
  Bytes indexed = BmpHeaders({2, 1, 8, 0, 4}, 4);
  indexed.Raw({9, 9, 9, 0}).Raw({0, 1, 0, 0});  // one palette entry, index 1 used

  const Bytes good = ThreeByTwo24();
  // A whole row of 65537 pixels: a width that wraps 16 bits to 1.
  Bytes wide = BmpHeaders({65537, 1, 24}, 65537 * 3 + 1);
  wide.data.resize(wide.data.size() + 65537 * 3 + 1, 7);
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"info size below 40", edit(good, 14, {39})},
      {"data offset below the headers", edit(good, 10, {53})},
      {"data offset past the end", edit(good, 10, {0, 1})},
      {"zero width", edit(good, 18, {0})},
      {"negative width", edit(good, 18, {0xFD, 0xFF, 0xFF, 0xFF})},
      {"zero height", edit(good, 22, {0})},
      {"height -32768", edit(good, 22, {0x00, 0x80, 0xFF, 0xFF})},
      {"height INT_MIN", edit(good, 22, {0x00, 0x00, 0x00, 0x80})},
      {"a top-down height whose rows are cut short", edit(cut(good, 54 + 12 + 2), 22, {0xFE, 0xFF, 0xFF, 0xFF})},
      {"width above 32767", wide},
      {"height above 32767", edit(good, 22, {0x01, 0x00, 0x01})},
      {"32767 x 32767 pixels past the end of the file", edit(edit(good, 18, {0xFF, 0x7F}), 22, {0xFF, 0x7F})},
      {"16 bits per pixel", edit(good, 28, {16})},
      {"1 bit per pixel", edit(good, 28, {1})},
      {"palette index beyond the palette", indexed},
      {"file header cut short", cut(good, 10)},
      {"info header cut short", cut(good, 40)},
      {"pixel rows cut short", cut(good, 54 + 12 + 2)},
  };
  // The good file is loaded first each time, so a bad load that left the record alone would show
  // up as pixels still set.
  for (const auto& c : cases) {
    WriteDeviceFile("good.bmp", good.data);
    WriteDeviceFile("bad.bmp", c.file.data);
    BitmapImage image;
    ReadBmpFile(image, "\\good.bmp");
    ASSERT_NE(image.pixels, nullptr);
    ReadBmpFile(image, "\\bad.bmp");
    EXPECT_EQ(image.pixels, nullptr) << c.what;
    EXPECT_EQ(image.width, 0) << c.what;
  }
}

TEST_F(BmpReadTest, AFailedReadIsAFailedLoad) {
  WriteDeviceFile("good.bmp", ThreeByTwo24().data);
  std::string error;
  // Configures the device so file reads fail while the file still exists.
  ASSERT_TRUE(device::Configure("read-fail on", &error)) << error;
  BitmapImage image;
  ReadBmpFile(image, "\\good.bmp");
  EXPECT_EQ(image.pixels, nullptr);
}

TEST_F(BmpReadTest, SizeQueryAnswersTheLowSixteenBitsWheneverTheFileOpens) {
  // The width 0x12345 does not fit 16 bits, and no pixel bytes follow the headers.
  Bytes odd = BmpHeaders({0x12345, 7, 24}, 0);
  WriteDeviceFile("odd.bmp", odd.data);
  // Only three bytes: the file opens but holds no size fields, so both sizes come back 0 while the
  // answer is still 1.
  WriteDeviceFile("tiny.bmp", {'B', 'M', 1});
  // Both start at 9 so each call must be seen to overwrite them, even when the file is missing.
  uint16_t width = 9, height = 9;
  EXPECT_EQ(ReadBmpSize("\\odd.bmp", width, height), 1);
  EXPECT_EQ(width, 0x2345);
  EXPECT_EQ(height, 7);
  EXPECT_EQ(ReadBmpSize("\\tiny.bmp", width, height), 1);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  width = height = 9;
  EXPECT_EQ(ReadBmpSize("\\missing.bmp", width, height), 0);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
}

}  // namespace
