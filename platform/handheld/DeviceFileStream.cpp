/*
 * Wraps a device file handle in a stdio FILE through fopencookie, so fread, fwrite, fseek and
 * fclose reach the device calls. DeviceModeOf turns an fopen mode into access, sharing and
 * creation settings. OpenDeviceStream opens the handle with those settings and gives stdio a heap
 * DeviceStream as the cookie. From then on the FILE owns the cookie, and fclose frees it through
 * CloseStream.
 */
#include "platform/handheld/DeviceFileStream.h"

#include <errno.h>

#include <cstdint>

#include "platform/handheld/FileAccess.h"

namespace {

// The cookie stdio passes to each callback. CloseStream deletes it.
struct DeviceStream {
  HANDLE file;
  bool append;
};

ssize_t ReadStream(void* cookie, char* buffer, size_t size) {
  auto* stream = static_cast<DeviceStream*>(cookie);
  DWORD got = 0;
  // At end of file ReadFile succeeds with 0 bytes, which stdio reads as end of file.
  if (!ReadFile(stream->file, buffer, static_cast<DWORD>(size), &got, nullptr)) return -1;
  return got;
}

// A short write that stored something reports its count, so that stdio
// retries the rest and sees the failure then.
ssize_t WriteStream(void* cookie, const char* buffer, size_t size) {
  auto* stream = static_cast<DeviceStream*>(cookie);
  // In append mode each write first moves to the end, so output lands there even after a seek for
  // reading.
  if (stream->append && SetFilePointer(stream->file, 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER) return -1;
  DWORD put = 0;
  const bool written = WriteFile(stream->file, buffer, static_cast<DWORD>(size), &put, nullptr);
  // The writer tells a full storage, which may have room later, from any
  // other failure, also after a short write.
  if (!written) errno = GetLastError() == ERROR_DISK_FULL ? ENOSPC : EIO;
  return written || put > 0 ? static_cast<ssize_t>(put) : -1;
}

int SeekStream(void* cookie, off64_t* offset, int whence) {
  auto* stream = static_cast<DeviceStream*>(cookie);
  const DWORD method = whence == SEEK_END ? FILE_END : whence == SEEK_CUR ? FILE_CURRENT : FILE_BEGIN;
  // The 64-bit offset goes in as two 32-bit halves and is rebuilt from them: 0x100000010 passes
  // high 1 and low 0x10.
  LONG high = static_cast<LONG>(*offset >> 32);
  const DWORD low = SetFilePointer(stream->file, static_cast<LONG>(*offset & 0xFFFFFFFF), &high, method);
  if (low == INVALID_SET_FILE_POINTER) return -1;
  *offset = static_cast<off64_t>(static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32 | low);
  return 0;
}

int CloseStream(void* cookie) {
  auto* stream = static_cast<DeviceStream*>(cookie);
  const bool closed = CloseHandle(stream->file) != 0;
  delete stream;
  // The cookie is freed even when the handle fails to close; EOF reports that failure.
  return closed ? 0 : EOF;
}

}  // namespace

// A mode that starts with any letter other than r, w or a is refused. '+' opens for both
// directions, and 'x' after 'w' refuses an existing file. Any other letter, such as 'b', is
// ignored.
bool DeviceModeOf(const char* mode, DeviceOpenMode& out) {
  if (mode == nullptr) return false;
  out = DeviceOpenMode();
  switch (mode[0]) {
    case 'r':
      out.access = GENERIC_READ;
      out.share = FILE_SHARE_READ;
      out.disposition = OPEN_EXISTING;
      break;
    case 'w':
      out.access = GENERIC_WRITE;
      out.disposition = CREATE_ALWAYS;
      break;
    case 'a':
      out.access = GENERIC_WRITE;
      out.disposition = OPEN_ALWAYS;
      out.append = true;
      break;
    default:
      return false;
  }
  for (const char* c = mode + 1; *c != 0; ++c) {
    if (*c == '+') out.access = GENERIC_READ | GENERIC_WRITE;
    if (*c == 'x' && mode[0] == 'w') out.disposition = CREATE_NEW;
  }
  return true;
}

FILE* OpenDeviceStream(const char* path, const char* mode, HANDLE templateFile) {
  DeviceOpenMode open;
  if (path == nullptr || !DeviceModeOf(mode, open)) return nullptr;
  HANDLE file =
      OpenFileWide(path, open.access, open.share, nullptr, open.disposition, FILE_ATTRIBUTE_NORMAL, templateFile);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  // The handle is positioned by the stream alone: stdio's own mode only
  // says which directions it may use.
  const bool both = open.access == (GENERIC_READ | GENERIC_WRITE);
  const char* streamMode = both ? "r+" : open.access == GENERIC_READ ? "r" : "w";
  auto* stream = new DeviceStream{file, open.append};
  FILE* opened = fopencookie(stream, streamMode, {ReadStream, WriteStream, SeekStream, CloseStream});
  // The handle is closed and the cookie freed here, since no FILE owns them.
  if (opened == nullptr) CloseStream(stream);
  return opened;
}

FILE* OpenDeviceStream(const char* path, const char* mode) { return OpenDeviceStream(path, mode, nullptr); }
