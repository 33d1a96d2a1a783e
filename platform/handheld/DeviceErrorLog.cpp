#include "platform/handheld/DeviceErrorLog.h"

#include <cstring>
#include <string>

#include "platform/handheld/DeviceFiles.h"
#include "platform/handheld/FileAccess.h"
#include "runtime/core/ErrorLog.h"

namespace {

// The log in the device's temporary folder, found once when the log is
// installed: an entry then asks the device for no folder and builds no
// text, so the end still logs after memory ran out. Empty when the device
// gives no temporary folder or the path does not fit.
char gLogPath[MAX_PATH] = "";

void FindLogPath() {
  gLogPath[0] = 0;
  std::string folder;
  if (!DeviceTemporaryFolder(folder)) return;
  const std::string path = folder + "ErrorLog.txt";
  if (path.size() < sizeof gLogPath) memcpy(gLogPath, path.c_str(), path.size() + 1);
}

// Each entry opens the file, writes at its end and closes it, so that it is
// on the device even if the program never reaches another call.
void AppendDeviceLog(const char* text) {
  if (gLogPath[0] == 0) return;
  HANDLE file = OpenFileWide(gLogPath, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  SetFilePointer(file, 0, nullptr, FILE_END);
  DWORD written = 0;
  WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
  WriteFile(file, "\r\n", 2, &written, nullptr);
  CloseHandle(file);
}

void RemoveDeviceLog() {
  if (gLogPath[0] != 0) DeleteDeviceFile(gLogPath);
}

}  // namespace

void UseDeviceErrorLog() {
  FindLogPath();
  SetErrorLogFile({AppendDeviceLog, RemoveDeviceLog});
}
