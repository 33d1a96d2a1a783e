// File access on the handheld: the runtime keeps its own current directory,
// and every file is opened through OpenFileWide, which turns the runtime's
// 8-bit paths into full device paths.
#pragma once

#include <cstdint>

#include "compat/wince/Windows.h"

// The runtime's current directory, without a trailing separator; at most
// 259 characters, since it is copied into MAX_PATH buffers. Empty means the
// program's own folder.
inline constexpr size_t kCurrentDirectorySize = 264;
inline constexpr size_t kLongestPath = MAX_PATH - 1;
extern char RuntimeCurrentDirectory[kCurrentDirectorySize];

// Opens a file as CreateFileW does. A drive prefix ("X:") is dropped, a path
// starting with "\" or "/" is used as it is, and any other path is taken
// from the program directory with its "/" turned into "\" and its "." and
// ".." steps taken. A path longer than 259 characters is not opened.
// INVALID_HANDLE_VALUE on failure.
HANDLE OpenFileWide(const char* path, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security,
                    DWORD disposition, DWORD attributes, HANDLE templateFile);

// The full device path OpenFileWide opens for `path`, for callers that hand
// the path on; false when it is longer than 259 characters.
bool DevicePath(const char* path, WCHAR (&wide)[MAX_PATH]);

// The directory relative paths start from, into a MAX_PATH buffer: the
// current directory, or when it is empty the folder of the program file.
void GetProgramDirectory(char* buffer);

// Reads at most size - 1 bytes of one line, without its LF and a CR before
// it; a longer line arrives in pieces. False at end of file, on a read error
// and for a size below 1.
bool ReadLine(HANDLE file, char* buffer, int32_t size);
