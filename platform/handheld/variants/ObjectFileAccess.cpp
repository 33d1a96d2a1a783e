// Object files on the handheld go through the device's file calls, with the
// runtime's paths turned into device paths by OpenFileWide.
#include "platform/handheld/variants/ObjectFileAccess.h"

#include "engine3d/ObjectFileBytes.h"
#include "platform/handheld/FileAccess.h"

namespace {

// Appends the whole file to `out` in 4096-byte reads until a read returns 0 bytes. A failed read
// answers false, leaving whatever was already appended.
bool ReadWholeDeviceFile(const char* path, std::vector<uint8_t>& out) {
  HANDLE file = OpenFileWide(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  uint8_t chunk[4096];
  bool ok = true;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    out.insert(out.end(), chunk, chunk + got);
  }
  CloseHandle(file);
  return ok;
}

bool WriteWholeDeviceFile(const char* path, const std::vector<uint8_t>& bytes) {
  HANDLE file = OpenFileWide(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  const DWORD size = static_cast<DWORD>(bytes.size());
  // An empty vector skips WriteFile, so put stays 0 and matches size; any short write answers
  // false.
  const bool written =
      (size == 0 || WriteFile(file, bytes.data(), size, &put, nullptr)) && put == size;
  // CREATE_ALWAYS has already replaced any old file. The handle is closed whatever the write did,
  // and a failed close also answers false.
  const bool closed = CloseHandle(file) != 0;
  return written && closed;
}

}  // namespace

void UseDeviceObjectFiles() {
  SetObjectFileAccess({ReadWholeDeviceFile, WriteWholeDeviceFile});
}
