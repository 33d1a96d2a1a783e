#include "platform/handheld/DeviceErrorLog.h"

#include <cstring>
#include <string>

#include "platform/handheld/DeviceFiles.h"
#include "platform/handheld/FileAccess.h"
#include "runtime/core/ErrorLog.h"

namespace {

// The log in the device's temporary folder; empty when there is none.
std::string LogPath() {
  std::string folder;
  return DeviceTemporaryFolder(folder) ? folder + "ErrorLog.txt" : std::string();
}

// Each entry opens the file, writes at its end and closes it, so that it is
// on the device even if the program never reaches another call.
void AppendDeviceLog(const char* text) {
  const std::string path = LogPath();
  if (path.empty()) return;
  HANDLE file = OpenFileWide(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  SetFilePointer(file, 0, nullptr, FILE_END);
  DWORD written = 0;
  WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
  WriteFile(file, "\r\n", 2, &written, nullptr);
  CloseHandle(file);
}

void RemoveDeviceLog() {
  const std::string path = LogPath();
  if (!path.empty()) DeleteDeviceFile(path.c_str());
}

}  // namespace

void UseDeviceErrorLog() { SetErrorLogFile({AppendDeviceLog, RemoveDeviceLog}); }
