// A fresh emulated device with its files under a private root, and a back
// buffer of the display's record filled with one colour: what every test of
// the handheld graphics starts from. BMP files are made byte by byte here,
// independently of the reader and writer under test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "compat/wince/DeviceControl.h"
#include "platform/handheld/DeviceFiles.h"
#include "platform/handheld/HandheldDisplay.h"
#include "platform/handheld/SpriteImage.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/files/FileOperations.h"
#include "tests/platform/handheld/DeviceRootFixture.h"

constexpr uint16_t Rgb565(int red5, int green6, int blue5) {
  return static_cast<uint16_t>(red5 << 11 | green6 << 5 | blue5);
}

constexpr uint16_t kKey = 0xF810;
constexpr uint16_t kRed = Rgb565(31, 0, 0);
constexpr uint16_t kGreen = Rgb565(0, 63, 0);
constexpr uint16_t kBlue = Rgb565(0, 0, 31);
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kPaper = Rgb565(4, 8, 4);  // the back buffer's starting colour

// Little-endian bytes, field by field.
class Bytes {
 public:
  Bytes& U8(uint8_t v) { data.push_back(v); return *this; }
  Bytes& U16(uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
  Bytes& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  Bytes& Raw(std::initializer_list<uint8_t> bytes) {
    for (const uint8_t v : bytes) data.push_back(v);
    return *this;
  }
  std::vector<uint8_t> data;
};

struct BmpHeader {
  int32_t width;
  int32_t height;
  uint16_t bitsPerPixel;
  uint32_t compression = 0;
  uint32_t paletteBytes = 0;  // between the headers and the pixels
  uint32_t infoSize = 40;
};

// The 14-byte file header and the info header (padded with zeros beyond
// 40 bytes); the caller appends palette and pixel rows.
inline Bytes BmpHeaders(const BmpHeader& h, uint32_t pixelBytes) {
  Bytes b;
  const uint32_t offset = 14 + h.infoSize + h.paletteBytes;
  b.Raw({'B', 'M'}).U32(offset + pixelBytes).U16(0).U16(0).U32(offset);
  b.U32(h.infoSize).U32(h.width).U32(h.height).U16(1).U16(h.bitsPerPixel).U32(h.compression)
      .U32(pixelBytes).U32(2835).U32(2835).U32(0).U32(0);
  for (uint32_t i = 40; i < h.infoSize; ++i) b.U8(0);
  return b;
}

class GraphicsTest : public DeviceRootTest {
 public:
  static constexpr int32_t kWidth = 24;
  static constexpr int32_t kHeight = 16;

 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    DeleteErrorLog();
    UseBackBuffer(kWidth, kHeight);
    // The program's files are the device's, as its start-up makes them.
    UseDeviceFiles();
  }

  void TearDown() override {
    SetFileOperations(kHostFileOperations);
    gDisplay.backBuffer = nullptr;
    gDisplay.SetAlphaMode(0);
  }

  // The display draws into a width x height buffer of kPaper with the whole
  // screen as its clip.
  void UseBackBuffer(int32_t width, int32_t height) {
    screen_.assign(static_cast<size_t>(width) * height, kPaper);
    gDisplay.backBuffer = screen_.data();
    gDisplay.width = width;
    gDisplay.height = height;
    gDisplay.originX = 0;
    gDisplay.originY = 0;
    gDisplay.clipWidth = width;
    gDisplay.clipHeight = height;
    gDisplay.SetAlphaMode(0);
  }

  uint16_t Screen(int32_t x, int32_t y) const { return screen_[y * gDisplay.width + x]; }

 public:
  // A sprite from rows of pixels, row 0 at the top; has-key and row flags
  // as the key colour gives them.
  static void Fill(SpriteImage& sprite, const std::vector<std::vector<uint16_t>>& rows, uint16_t key = kKey) {
    sprite.Release();
    sprite.keyColour = key;
    sprite.height = static_cast<int32_t>(rows.size());
    sprite.width = static_cast<int32_t>(rows[0].size());
    sprite.pixels.reset(new uint16_t[sprite.width * sprite.height]);
    sprite.rowFlags.reset(new uint8_t[sprite.height]());
    for (int32_t y = 0; y < sprite.height; ++y) {
      for (int32_t x = 0; x < sprite.width; ++x) {
        sprite.pixels[y * sprite.width + x] = rows[y][x];
        if (rows[y][x] == key) sprite.rowFlags[y] = 1, sprite.hasKey = 1;
      }
    }
  }

  static void Solid(SpriteImage& sprite, int32_t width, int32_t height, uint16_t colour) {
    Fill(sprite, std::vector<std::vector<uint16_t>>(height, std::vector<uint16_t>(width, colour)));
  }

  static uint16_t Pixel(const SpriteImage& sprite, int32_t x, int32_t y) {
    return sprite.pixels[y * sprite.width + x];
  }

 protected:
  void WriteDeviceFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
    WriteHostFile("\\" + name, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  }

  std::vector<uint8_t> ReadDeviceFile(const std::string& name) const {
    std::ifstream in(root_ + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Leaves `count` pixels' worth of freed heap filled with a pattern, so an
  // allocation of that size right after shows whether it was initialised.
  static void DirtyHeap(size_t count) {
    uint16_t* volatile block = new uint16_t[count];
    for (size_t i = 0; i < count; ++i) block[i] = 0xABAB;
    delete[] block;
  }

  static std::string ErrorLogText() {
    std::ifstream in(ErrorLogPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::vector<uint16_t> screen_;
};
