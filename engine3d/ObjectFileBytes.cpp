#include "engine3d/ObjectFileBytes.h"

#include <cstdio>
#include <cstring>

#include "engine3d/ObjectFileLimits.h"
#include "runtime/files/FileOperations.h"

bool ByteReader::Take(size_t n, const uint8_t*& bytes) {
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
  memcpy(&out, &bits, sizeof out);
  return true;
}

bool ByteReader::ReadF64(double& out) {
  uint32_t low, high;
  if (Remaining() < 8 || !ReadU32(low) || !ReadU32(high)) return false;
  const uint64_t bits = static_cast<uint64_t>(high) << 32 | low;
  memcpy(&out, &bits, sizeof out);
  return true;
}

void ByteWriter::PutU32(uint32_t value) {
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

bool ReadWholeFile(const char* path, std::vector<uint8_t>& out) {
  out.clear();
  if (path == nullptr) return false;
  FILE* file = Files().open(path, "rb");
  if (file == nullptr) return false;
  uint8_t chunk[65536];
  bool ok = true;
  for (;;) {
    const size_t got = fread(chunk, 1, sizeof chunk, file);
    out.insert(out.end(), chunk, chunk + got);
    if (got < sizeof chunk) {
      ok = ferror(file) == 0;
      break;
    }
    // Enough to tell that the file is past the bound; the rest is not read.
    if (out.size() > kMaxObjectFileBytes) break;
  }
  fclose(file);
  return ok;
}
