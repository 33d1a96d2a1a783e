/*
 * Reads and writes little-endian fields and loads a whole file into memory. ByteReader routes
 * every read through Take, which checks the length before moving the position. ByteWriter appends
 * the same layouts, so a value written by Put* reads back through the matching Read*.
 * ReadWholeFile opens the file and measures it with BytesToEnd. It refuses sizes past
 * kMaxObjectFileBytes, reads the bytes, then confirms the file ended where it was measured.
 */
#include "engine3d/ObjectFileBytes.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine3d/ObjectFileLimits.h"
#include "runtime/files/FileOperations.h"

bool ByteReader::Take(size_t n, const uint8_t*& bytes) {
  // The length check comes before any move, so a short read leaves the position unchanged.
  if (Remaining() < n) return false;
  bytes = data_ + position_;
  position_ += n;
  return true;
}

bool ByteReader::ReadU8(uint8_t& out) {
  const uint8_t* b;
  if (!Take(1, b)) return false;
  out = b[0];
  return true;
}

bool ByteReader::ReadU32(uint32_t& out) {
  const uint8_t* b;
  if (!Take(4, b)) return false;
  // Assembled byte by byte regardless of host order: bytes 01 02 03 04 give 0x04030201.
  out = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
        static_cast<uint32_t>(b[3]) << 24;
  return true;
}

bool ByteReader::ReadI32(int32_t& out) {
  uint32_t bits;
  if (!ReadU32(bits)) return false;
  out = static_cast<int32_t>(bits);
  return true;
}

bool ByteReader::ReadF32(float& out) {
  uint32_t bits;
  if (!ReadU32(bits)) return false;
  // memcpy copies the bit pattern into the float without converting the value.
  memcpy(&out, &bits, sizeof out);
  return true;
}

bool ByteReader::ReadF64(double& out) {
  uint32_t low, high;
  // Checking all 8 bytes first stops a 4-byte remainder from consuming the low half alone.
  if (Remaining() < 8 || !ReadU32(low) || !ReadU32(high)) return false;
  // Low word first, matching the order PutF64 writes.
  const uint64_t bits = static_cast<uint64_t>(high) << 32 | low;
  memcpy(&out, &bits, sizeof out);
  return true;
}

void ByteWriter::PutU32(uint32_t value) {
  // Shifts 0, 8, 16, 24 emit the lowest byte first.
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void ByteWriter::PutF32(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof bits);
  PutU32(bits);
}

void ByteWriter::PutF64(double value) {
  uint64_t bits;
  memcpy(&bits, &value, sizeof bits);
  PutU32(static_cast<uint32_t>(bits));
  PutU32(static_cast<uint32_t>(bits >> 32));
}

namespace {

// The bytes from the file's position to its end, the position left where it
// was; -1 when the file cannot seek.
int64_t BytesToEnd(FILE* file) {
  const off_t start = ftello(file);
  if (start < 0 || fseeko(file, 0, SEEK_END) != 0) return -1;
  const off_t end = ftello(file);
  // The original position is restored before returning; an end before the start counts as failure.
  if (fseeko(file, start, SEEK_SET) != 0 || end < start) return -1;
  return end - start;
}

WholeFile ReadOpenFile(FILE* file, std::vector<uint8_t>& out) {
  const int64_t size = BytesToEnd(file);
  if (size < 0) return WholeFile::kFailed;
  // Checked before resize, so an oversized file never gets storage.
  if (static_cast<uint64_t>(size) > kMaxObjectFileBytes) return WholeFile::kTooLarge;
  out.resize(static_cast<size_t>(size));
  if (fread(out.data(), 1, out.size(), file) != out.size()) return WholeFile::kFailed;
  // A file that grew since its size was taken is not the one measured.
  return fgetc(file) == EOF && ferror(file) == 0 ? WholeFile::kRead : WholeFile::kFailed;
}

}  // namespace

WholeFile ReadWholeFile(const char* path, std::vector<uint8_t>& out) {
  out.clear();
  if (path == nullptr) return WholeFile::kNotOpened;
  // Closed also when the storage for the bytes cannot be made.
  const std::unique_ptr<FILE, int (*)(FILE*)> file(Files().open(path, "rb"), fclose);
  if (file == nullptr) return WholeFile::kNotOpened;
  const WholeFile result = ReadOpenFile(file.get(), out);
  // On any failure the caller gets an empty vector, never a partial image.
  if (result != WholeFile::kRead) out.clear();
  return result;
}
