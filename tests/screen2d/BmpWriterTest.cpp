/*
 * Checks the 24-bit BMP encoder against bytes put together field by field in this test, not by the
 * code under test. Header gives the expected 54-byte header, and each test appends the expected
 * rows by hand. One test compares EncodeBmp24's output in both row orders, then WriteBmp24's file
 * for the same input. The other checks that WriteBmp24 reports failure for a null path and for a
 * folder that does not exist.
 */
#include "runtime/screen2d/BmpWriter.h"

#include <gtest/gtest.h>

#include "tests/screen2d/BmpTestFiles.h"

namespace {

// The 54-byte header of a 24-bit file, field by field.
std::vector<uint8_t> Header(uint32_t width, uint32_t height, uint32_t fileSize) {
  std::vector<uint8_t> h = {'B', 'M'};
  bmptest::PutLE(h, fileSize, 4);
  bmptest::PutLE(h, 0, 4);
  bmptest::PutLE(h, 54, 4);
  bmptest::PutLE(h, 40, 4);
  bmptest::PutLE(h, width, 4);
  bmptest::PutLE(h, height, 4);
  bmptest::PutLE(h, 1, 2);
  bmptest::PutLE(h, 24, 2);
  bmptest::PutLE(h, 0, 4);
  bmptest::PutLE(h, 0, 4);
  // Offsets 38 and 42 are the format's horizontal and vertical resolution, expected as 10000 each.
  bmptest::PutLE(h, 10000, 4);
  bmptest::PutLE(h, 10000, 4);
  bmptest::PutLE(h, 0, 4);
  bmptest::PutLE(h, 0, 4);
  return h;
}

// A 3 x 2 picture from a source whose rows are 4 pixels apart: rows of 12
// bytes, the last 3 zero; 78 bytes in all.
TEST(BmpWriter, WritesThreeByTwoAs78BytesWithPaddedRows) {
  // The source holds 24 bytes valued 1..24, four pixels of three bytes per row. Row 1 starts at
  // byte 12, so its first value is 13. Each row's fourth pixel (values 10..12 and 22..24) lies
  // outside the 3-pixel width and must not appear in the output.
  std::vector<uint8_t> source(4 * 2 * 3);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i + 1);
  std::vector<uint8_t> expected = Header(3, 2, 78);
  // Three pixels of 3 bytes make 9 bytes per row, padded to a multiple of four, so 12. The file
  // size is 54 + 2 × 12 = 78.
  const uint8_t rows[2][12] = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0},
                               {13, 14, 15, 16, 17, 18, 19, 20, 21, 0, 0, 0}};
  for (const auto& row : rows) expected.insert(expected.end(), row, row + 12);

  EXPECT_EQ(EncodeBmp24(source.data(), 3, 2, 4, false), expected);

  // Top-down sources are turned over.
  std::vector<uint8_t> flipped = Header(3, 2, 78);
  flipped.insert(flipped.end(), rows[1], rows[1] + 12);
  flipped.insert(flipped.end(), rows[0], rows[0] + 12);
  EXPECT_EQ(EncodeBmp24(source.data(), 3, 2, 4, true), flipped);

  const std::string path = bmptest::TempPath("writer-3x2.bmp");
  ASSERT_TRUE(WriteBmp24(path.c_str(), source.data(), 3, 2, 4, false));
  EXPECT_EQ(bmptest::ReadFile(path), expected);
}

TEST(BmpWriter, ReportsFilesThatCannotBeWritten) {
  const uint8_t pixel[3] = {1, 2, 3};
  EXPECT_FALSE(WriteBmp24(nullptr, pixel, 1, 1, 1, false));
  EXPECT_FALSE(WriteBmp24("/nonexistent-folder/x.bmp", pixel, 1, 1, 1, false));
}

}  // namespace
