// Saving a sprite as a 24-bit bottom-up BMP file. The file is written whole
// beside the target and then takes its place, so a full device keeps the old
// picture instead of a cut one whose header claims the whole size.
#include <cstdio>
#include <new>

#include "platform/handheld/BmpFile.h"
#include "platform/handheld/LittleEndian.h"
#include "platform/handheld/SpriteImage.h"
#include "runtime/files/WholeFileWrite.h"

namespace {

constexpr uint32_t kHeadersSize = 54;
constexpr int32_t kPixelsPerMetre = 10000;

bool WriteAll(FILE* file, const uint8_t* bytes, uint32_t count) {
  return fwrite(bytes, 1, count, file) == count;
}

void FillHeaders(uint8_t* h, int32_t width, int32_t height, uint32_t fileSize) {
  h[0] = 'B';
  h[1] = 'M';
  StoreU32(h + 2, fileSize);
  StoreU32(h + 6, 0);  // two reserved words
  StoreU32(h + 10, kHeadersSize);
  StoreU32(h + 14, 40);
  StoreU32(h + 18, static_cast<uint32_t>(width));
  StoreU32(h + 22, static_cast<uint32_t>(height));
  StoreU16(h + 26, 1);
  StoreU16(h + 28, 24);
  StoreU32(h + 30, 0);  // no compression
  StoreU32(h + 34, 0);  // image size
  StoreU32(h + 38, kPixelsPerMetre);
  StoreU32(h + 42, kPixelsPerMetre);
  StoreU32(h + 46, 0);  // colours used
  StoreU32(h + 50, 0);  // important colours
}

bool WriteBmp(FILE* file, const SpriteImage& sprite, uint32_t stride, uint32_t fileSize) {
  uint8_t headers[kHeadersSize];
  FillHeaders(headers, sprite.width, sprite.height, fileSize);
  std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[stride]());
  if (row == nullptr || !WriteAll(file, headers, kHeadersSize)) return false;
  for (int32_t r = 0; r < sprite.height; ++r) {
    const uint16_t* in = sprite.pixels.get() + static_cast<int64_t>(sprite.height - 1 - r) * sprite.width;
    uint8_t* out = row.get();
    for (int32_t x = 0; x < sprite.width; ++x, out += 3) {
      out[0] = static_cast<uint8_t>((in[x] & 31) << 3);
      out[1] = static_cast<uint8_t>(((in[x] >> 5) & 63) << 2);
      out[2] = static_cast<uint8_t>((in[x] >> 11) << 3);
    }
    if (!WriteAll(file, row.get(), stride)) return false;
  }
  return true;
}

}  // namespace

int SaveBitmapFile(const SpriteImage& sprite, const char* path) {
  if (path == nullptr || path[0] == 0 || !sprite.HasPixels() || sprite.width < 1 || sprite.height < 1) {
    return 0;
  }
  const uint64_t stride = (uint64_t{static_cast<uint32_t>(sprite.width)} * 3 + 3) & ~uint64_t{3};
  const uint64_t fileSize = kHeadersSize + stride * static_cast<uint32_t>(sprite.height);
  if (fileSize > UINT32_MAX) return 0;
  WholeFileWrite write(path);
  const bool written = write.File() != nullptr &&
                       WriteBmp(write.File(), sprite, static_cast<uint32_t>(stride), static_cast<uint32_t>(fileSize));
  return write.FinishSave(written) ? 1 : 0;
}
