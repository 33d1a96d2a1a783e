#include "platform/handheld/DeviceErrorLog.h"

#include <cstring>

#include "platform/handheld/FileAccess.h"
#include "runtime/core/ErrorLog.h"

namespace {

constexpr char kLogName[] = "ErrorLog.txt";

// The temporary folder's device path, which ends in its separator, narrowed
// by the low byte of each unit, then the log's name; false when it does not
// fit a path.
bool LogPath(char (&path)[MAX_PATH]) {
  WCHAR folder[MAX_PATH] = {};
  const DWORD units = GetTempPathW(MAX_PATH, folder);
  if (units == 0 || units + sizeof kLogName > MAX_PATH) return false;
  for (DWORD i = 0; i < units; ++i) path[i] = static_cast<char>(folder[i] & 0xFF);
  memcpy(path + units, kLogName, sizeof kLogName);
  return true;
}

// Each entry opens the file, writes at its end and closes it, so that it is
// on the device even if the program never reaches another call.
void AppendDeviceLog(const char* text) {
  char path[MAX_PATH];
  if (!LogPath(path)) return;
  HANDLE file = OpenFileWide(path, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  SetFilePointer(file, 0, nullptr, FILE_END);
  DWORD written = 0;
  WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
  WriteFile(file, "\r\n", 2, &written, nullptr);
  CloseHandle(file);
}

void RemoveDeviceLog() {
  char path[MAX_PATH];
  WCHAR wide[MAX_PATH];
  if (LogPath(path) && DevicePath(path, wide)) DeleteFileW(wide);
}

}  // namespace

void UseDeviceErrorLog() { SetErrorLogFile({AppendDeviceLog, RemoveDeviceLog}); }
