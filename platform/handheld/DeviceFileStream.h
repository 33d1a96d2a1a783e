// stdio streams over the device's files. The portable readers and writers
// work with stdio (fread, fgets, fprintf, fseek); a glibc cookie stream runs
// them unchanged over ReadFile, WriteFile, SetFilePointer and CloseHandle,
// so every byte still goes through the device's own file calls.
#pragma once

#include <cstdio>

#include "compat/wince/Windows.h"

// The CreateFileW arguments for an fopen mode: "r" reads an existing file,
// "w" creates or empties one, "a" opens or creates one and writes at its
// end; "+" adds the other direction, "x" after "w" refuses a file that
// exists, "b" and "t" change nothing.
struct DeviceOpenMode {
  DWORD access = 0;
  DWORD share = 0;
  DWORD disposition = 0;
  bool append = false;
};
// False for a mode that does not start with "r", "w" or "a".
bool DeviceModeOf(const char* mode, DeviceOpenMode& out);

// Opens path through OpenFileWide as a stream; fclose closes the handle.
// Null when the mode is not one or the file cannot be opened.
FILE* OpenDeviceStream(const char* path, const char* mode);
// The same, and a file it creates takes the attributes of `templateFile`.
FILE* OpenDeviceStream(const char* path, const char* mode, HANDLE templateFile);
