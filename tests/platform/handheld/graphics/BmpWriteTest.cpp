#include <filesystem>
#include <string>

#include "platform/handheld/BmpFile.h"
#include "tests/platform/handheld/graphics/GraphicsFixture.h"

namespace {

using BmpWriteTest = GraphicsTest;

// Top row: red, green, blue; bottom row: white, the key colour, a colour
// with every channel's low bit set (0x0841).
void ThreeByTwo(SpriteImage& sprite) {
  GraphicsTest::Fill(sprite, {{kRed, kGreen, kBlue}, {kWhite, kKey, 0x0841}});
}

TEST_F(BmpWriteTest, AThreeByTwoSpriteIsSeventyEightBytesBottomRowFirst) {
  SpriteImage sprite;
  ThreeByTwo(sprite);
  ASSERT_EQ(SaveBitmapFile(sprite, "\\shot.bmp"), 1);

  Bytes expected;
  expected.Raw({'B', 'M'}).U32(78).U16(0).U16(0).U32(54);
  expected.U32(40).U32(3).U32(2).U16(1).U16(24).U32(0).U32(0).U32(10000).U32(10000).U32(0).U32(0);
  // Blue, green, red bytes with the low bits 0, then 3 bytes of padding.
  expected.Raw({248, 252, 248, 128, 0, 248, 8, 8, 8, 0, 0, 0});
  expected.Raw({0, 0, 248, 0, 252, 0, 248, 0, 0, 0, 0, 0});
  EXPECT_EQ(ReadDeviceFile("shot.bmp"), expected.data);
}

TEST_F(BmpWriteTest, ASavedSpriteReadsBackAsTheWrittenPixels) {
  SpriteImage sprite;
  ThreeByTwo(sprite);
  ASSERT_EQ(SaveBitmapFile(sprite, "\\shot.bmp"), 1);
  BitmapImage image;
  ReadBmpFile(image, "\\shot.bmp");
  ASSERT_NE(image.pixels, nullptr);
  const std::vector<uint8_t> bottomRow = {248, 252, 248, 128, 0, 248, 8, 8, 8};
  EXPECT_EQ(std::vector<uint8_t>(image.pixels.get(), image.pixels.get() + 9), bottomRow);
}

// A save over an old file without room for the whole new one answers 0 and
// leaves the old file byte for byte and nothing beside it; the error log
// names the path. Room for the new file is enough: the old one's bytes come
// back once it is replaced.
TEST_F(BmpWriteTest, WritesOutOfRoomAnswerZeroAndKeepTheOldFile) {
  SpriteImage sprite;
  ThreeByTwo(sprite);
  const std::vector<uint8_t> old(1200, 'o');
  for (const char* limit : {"write-limit 0", "write-limit 60", "write-limit 77", "write-limit 78"}) {
    WriteDeviceFile("saves/shot.bmp", old);
    ResetDevice(limit);
    DeleteErrorLog();
    const bool room = std::string(limit) == "write-limit 78";
    EXPECT_EQ(SaveBitmapFile(sprite, "\\saves\\shot.bmp"), room ? 1 : 0) << limit;
    EXPECT_EQ(ReadDeviceFile("saves/shot.bmp").size(), room ? 78u : old.size()) << limit;
    if (!room) {
      EXPECT_EQ(ReadDeviceFile("saves/shot.bmp"), old) << limit;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(HostPath("\\saves")), {}), 1) << limit;
    EXPECT_EQ(ErrorLogText(), room ? "" : "# write failed: \\saves\\shot.bmp\r\n") << limit;
  }
}

TEST_F(BmpWriteTest, NoPathNoFolderOrNoPixelsAnswerZeroAndWriteNothing) {
  SpriteImage sprite;
  ThreeByTwo(sprite);
  EXPECT_EQ(SaveBitmapFile(sprite, nullptr), 0);
  EXPECT_EQ(SaveBitmapFile(sprite, ""), 0);
  EXPECT_EQ(SaveBitmapFile(sprite, "\\no such folder\\shot.bmp"), 0);
  // A grab off the screen keeps a size but has no pixels.
  SpriteImage sizeOnly;
  sizeOnly.width = 5;
  sizeOnly.height = 5;
  EXPECT_EQ(SaveBitmapFile(sizeOnly, "\\empty.bmp"), 0);
  EXPECT_TRUE(ReadDeviceFile("empty.bmp").empty());
}

}  // namespace
