// Reading BMP files. Every field comes from outside, so each size, offset
// and index is checked against what the file really holds before use, and a
// short read fails the load.
#include <algorithm>
#include <new>

#include "platform/handheld/BmpFile.h"
#include "platform/handheld/ImageFileOpen.h"
#include "platform/handheld/LittleEndian.h"

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
// Larger sides wrap the renderer's 16-bit sprite sizes.
constexpr int32_t kMaxSide = 32767;
constexpr uint32_t kPaletteBytesMax = 256 * 4;
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kBitFields = 3;

class OpenFile {
 public:
  explicit OpenFile(HANDLE handle) : handle_(handle) {}
  ~OpenFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

  bool ReadExact(void* buffer, uint32_t count) {
    DWORD got = 0;
    return ReadFile(handle_, buffer, count, &got, nullptr) && got == count;
  }

  bool MoveTo(uint32_t position) {
    if (position > 0x7FFFFFFF) return false;
    return SetFilePointer(handle_, static_cast<LONG>(position), nullptr, FILE_BEGIN) == position;
  }

  // INVALID_FILE_SIZE when the size is unknown.
  uint32_t Size() { return GetFileSize(handle_, nullptr); }

 private:
  HANDLE handle_;
};

void TakeFileHeader(const uint8_t* p, BitmapImage& image) {
  image.magic = LoadU16(p);
  image.fileSize = LoadU32(p + 2);
  image.reserved1 = LoadU16(p + 6);
  image.reserved2 = LoadU16(p + 8);
  image.dataOffset = LoadU32(p + 10);
}

// The 36 bytes of the info header after its size field.
void TakeInfoHeader(const uint8_t* p, BitmapImage& image) {
  image.width = static_cast<int32_t>(LoadU32(p));
  image.height = static_cast<int32_t>(LoadU32(p + 4));
  image.planes = LoadU16(p + 8);
  image.bitsPerPixel = LoadU16(p + 10);
  image.compression = LoadU32(p + 12);
  image.imageSize = LoadU32(p + 16);
  image.xPixelsPerMetre = static_cast<int32_t>(LoadU32(p + 20));
  image.yPixelsPerMetre = static_cast<int32_t>(LoadU32(p + 24));
  image.coloursUsed = LoadU32(p + 28);
  image.importantColours = LoadU32(p + 32);
}

// 32-bit bit fields name their red, green and blue masks right after the
// 40-byte info header, whatever header version holds them; only the byte
// masks of plain blue, green, red, unused pixels read as uncompressed.
bool HasByteMasks(OpenFile& file) {
  uint8_t masks[12];
  if (!file.MoveTo(kFileHeaderSize + kInfoHeaderSize) || !file.ReadExact(masks, sizeof masks)) {
    return false;
  }
  return LoadU32(masks) == 0x00FF0000 && LoadU32(masks + 4) == 0x0000FF00 &&
         LoadU32(masks + 8) == 0x000000FF;
}

bool IsReadableLayout(const BitmapImage& image) {
  if (image.width < 1 || image.width > kMaxSide || image.height < 1 || image.height > kMaxSide) {
    return false;
  }
  return image.bitsPerPixel == 8 || image.bitsPerPixel == 24 || image.bitsPerPixel == 32;
}

// Converts one file row of `width` pixels into blue, green, red bytes.
bool ConvertRow(const uint8_t* in, const BitmapImage& image, const uint8_t* palette,
                uint32_t paletteEntries, uint8_t* out) {
  const int32_t width = image.width;
  switch (image.bitsPerPixel) {
    case 24:
      std::copy(in, in + width * 3, out);
      return true;
    case 32:
      for (int32_t x = 0; x < width; ++x, in += 4, out += 3) {
        out[0] = in[0], out[1] = in[1], out[2] = in[2];
      }
      return true;
    default:  // 8 bits, through the palette
      for (int32_t x = 0; x < width; ++x, out += 3) {
        if (in[x] >= paletteEntries) return false;
        const uint8_t* entry = palette + in[x] * 4;
        out[0] = entry[0], out[1] = entry[1], out[2] = entry[2];
      }
      return true;
  }
}

bool Load(OpenFile& file, BitmapImage& image) {
  uint8_t header[kFileHeaderSize + kInfoHeaderSize];
  if (!file.ReadExact(header, kFileHeaderSize + 4)) return false;
  TakeFileHeader(header, image);
  image.infoSize = LoadU32(header + kFileHeaderSize);
  // Only the 40-byte layout is kept; later header versions add fields after it.
  if (image.infoSize < kInfoHeaderSize || !file.ReadExact(header + kFileHeaderSize + 4, 36)) {
    return false;
  }
  TakeInfoHeader(header + kFileHeaderSize + 4, image);
  // A negative height stores the rows from the top down; the record keeps
  // them bottom first, as it holds every image.
  const bool topDown = image.height < 0 && image.height >= -kMaxSide;
  if (topDown) image.height = -image.height;

  const uint32_t fileSize = file.Size();
  const uint64_t headersEnd = uint64_t{kFileHeaderSize} + image.infoSize;
  if (fileSize == INVALID_FILE_SIZE || image.dataOffset < headersEnd || image.dataOffset > fileSize) {
    return false;
  }
  // The palette lies between the info header and the pixels.
  image.dataOffset -= static_cast<uint32_t>(headersEnd);
  const uint32_t pixelsAt = image.dataOffset + static_cast<uint32_t>(headersEnd);
  if (!IsReadableLayout(image)) return false;
  const bool plain = image.compression == kUncompressed ||
                     (image.compression == kBitFields && image.bitsPerPixel == 32 && HasByteMasks(file));
  if (!plain) return false;

  uint8_t palette[kPaletteBytesMax];
  uint32_t paletteEntries = 0;
  if (image.bitsPerPixel == 8) {
    paletteEntries = std::min(image.dataOffset, kPaletteBytesMax) / 4;
    if (!file.MoveTo(static_cast<uint32_t>(headersEnd)) || !file.ReadExact(palette, paletteEntries * 4)) {
      return false;
    }
  }

  image.depth = static_cast<uint8_t>(image.bitsPerPixel / 8);
  const uint32_t rowBytes = static_cast<uint32_t>(image.width) * image.depth;
  const uint32_t stride = (rowBytes + 3) & ~3u;
  // The last row may end without its padding.
  const uint64_t needed = uint64_t{stride} * (image.height - 1) + rowBytes;
  if (needed > fileSize - pixelsAt || !file.MoveTo(pixelsAt)) return false;

  const size_t outRowBytes = static_cast<size_t>(image.width) * 3;
  std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[outRowBytes * image.height]);
  std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[stride]);
  if (pixels == nullptr || row == nullptr) return false;
  for (int32_t y = 0; y < image.height; ++y) {
    const uint32_t count = y + 1 < image.height ? stride : rowBytes;
    const int32_t fromBottom = topDown ? image.height - 1 - y : y;
    if (!file.ReadExact(row.get(), count) ||
        !ConvertRow(row.get(), image, palette, paletteEntries, pixels.get() + fromBottom * outRowBytes)) {
      return false;
    }
  }
  image.pixels = std::move(pixels);
  return true;
}

}  // namespace

void ReadBmpFile(BitmapImage& image, const char* path) {
  image.Free();
  OpenFile file(OpenImageForReading(path));
  if (!file.IsOpen()) return;
  if (!Load(file, image)) {
    image.pixels.reset();
    image.width = 0;
    image.height = 0;
  }
}

int ReadBmpSize(const char* path, uint16_t& width, uint16_t& height) {
  width = 0;
  height = 0;
  OpenFile file(OpenImageForReading(path));
  if (!file.IsOpen()) return 0;
  // A file too short for the info header reads as size 0 x 0.
  uint8_t info[kInfoHeaderSize] = {};
  if (file.MoveTo(kFileHeaderSize) && file.ReadExact(info, sizeof info)) {
    width = LoadU16(info + 4);
    height = LoadU16(info + 8);
  }
  return 1;
}
