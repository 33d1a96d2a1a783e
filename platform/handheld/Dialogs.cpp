#include "platform/handheld/Dialogs.h"

#include <cstring>

#include "platform/handheld/FileAccess.h"
#include "platform/handheld/HandheldDisplay.h"
#include "platform/handheld/HandheldRuntime.h"

namespace {

// The dialog's filter list holds this many characters; a longer filter is
// cut, and its last pair may then lose its pattern. Two zero units follow
// the characters, since the platform reads the list up to an empty text.
constexpr uint32_t kFilterUnits = 512;

// Unit for byte; the buffer has room for `count` units and a zero.
void Widen(const char* text, uint32_t count, char16_t* units) {
  for (uint32_t i = 0; i < count; ++i) units[i] = static_cast<unsigned char>(text[i]);
  units[count] = 0;
}

// Byte for unit, keeping the low byte, up to the first unit whose low byte
// is zero.
void Narrow(const char16_t* units, char* text, size_t size) {
  size_t i = 0;
  for (; i + 1 < size && (units[i] & 0xFF) != 0; ++i) text[i] = static_cast<char>(units[i] & 0xFF);
  text[i] = '\0';
}

void SetFullScreen(uint8_t on) {
  if (gHandheldApp != nullptr) gHandheldApp->SetFullScreen(on);
}

// The start directory without one trailing separator becomes the runtime's
// current directory.
void RestoreCurrentDirectory(const char* startDirectory) {
  size_t length = std::strlen(startDirectory);
  if (length >= kCurrentDirectorySize) length = kCurrentDirectorySize - 1;
  if (length > 0 && (startDirectory[length - 1] == '/' || startDirectory[length - 1] == '\\')) --length;
  std::memcpy(RuntimeCurrentDirectory, startDirectory, length);
  RuntimeCurrentDirectory[length] = '\0';
}

}  // namespace

StringValue FileNamePrompt(Number openFlag, const StringValue& filter) {
  OPENFILENAMEW dialog{};
  char16_t fileName[MAX_PATH] = {};
  char16_t filterList[kFilterUnits + 2] = {};

  // "|" separates the pairs; as zero units they make the platform's list,
  // which the zeroed rest of the buffer ends.
  const uint32_t filterLength = filter.Length() < kFilterUnits ? filter.Length() : kFilterUnits;
  Widen(filter.CStr(), filterLength, filterList);
  for (uint32_t i = 0; i < filterLength; ++i)
    if (filterList[i] == u'|') filterList[i] = 0;

  char startDirectory[MAX_PATH];
  GetProgramDirectory(startDirectory);
  char16_t startDirectoryWide[MAX_PATH];
  Widen(startDirectory, static_cast<uint32_t>(strnlen(startDirectory, MAX_PATH - 1)), startDirectoryWide);

  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = gDisplay.window;
  dialog.lpstrFilter = filterList;
  dialog.lpstrFile = fileName;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrInitialDir = startDirectoryWide;
  dialog.Flags = OFN_HIDEREADONLY;

  // The dialog needs the task bar and the input panel.
  SetFullScreen(0);
  // A cancelled or failed dialog leaves the file name empty, which is all
  // that is looked at.
  if (openFlag != 0) {
    GetOpenFileNameW(&dialog);
  } else {
    GetSaveFileNameW(&dialog);
  }
  RestoreCurrentDirectory(startDirectory);
  SetFullScreen(1);

  char path[MAX_PATH];
  Narrow(fileName, path, sizeof(path));
  if (path[0] == '\0') return StringValue("NO_FILE");
  for (char* c = path; *c != '\0'; ++c)
    if (*c == '\\') *c = '/';
  return StringValue(path);
}
