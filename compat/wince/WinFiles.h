// Files of the emulated handheld. Device paths name files under the device's
// root folder: "\" and "/" both separate, names match without regard to case,
// and a path that does not start with a separator is taken from the root.
// "\Temp\" is the device's temporary folder.
#pragma once

#include "compat/wince/WinTypes.h"

struct SECURITY_ATTRIBUTES;
// Access 0 opens an existing file only to ask about it, or to serve as the
// template of another: a file created with a template handle takes the
// template's attributes.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security,
                   DWORD disposition, DWORD attributes, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD got, void* overlapped);
// A write the storage has no room for stores what fits, fails, and leaves
// ERROR_DISK_FULL as the thread's last error; any other failed write
// ERROR_WRITE_FAULT.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD put, void* overlapped);
// The error code the thread's last failed file write left.
DWORD GetLastError();
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL DeleteFileW(LPCWSTR path);
// Renames a file; fails when the new name exists already or the old one
// does not. Nothing is copied, so it needs no room on the device.
BOOL MoveFileW(LPCWSTR existing, LPCWSTR newName);
// Puts the source file in the place of the destination file, which must
// exist, in one step: at no moment is the destination's name free.
BOOL DeleteAndRenameFile(LPCWSTR destination, LPCWSTR source);
// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_READONLY for a file
// this program may not write, else FILE_ATTRIBUTE_NORMAL;
// INVALID_FILE_ATTRIBUTES when nothing has that name.
DWORD GetFileAttributesW(LPCWSTR path);
DWORD GetTempPathW(DWORD size, LPWSTR buffer);

inline constexpr DWORD ERROR_WRITE_FAULT = 29;
inline constexpr DWORD ERROR_DISK_FULL = 112;

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD FILE_SHARE_READ = 1;
inline constexpr DWORD FILE_SHARE_WRITE = 2;
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;
inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;
inline constexpr DWORD MAX_PATH = 260;

// One entry of a folder search: its attributes, as GetFileAttributesW gives
// them, and its name.
struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  WCHAR cFileName[MAX_PATH];
};

// Searches a folder. The path's last part is a name pattern ("*" any run of
// characters, "?" any one, letters without regard to case; a pattern ending
// in ".*" also takes names without a dot, so "*.*" takes every entry), the
// rest names the folder (none: the root). As the device does, "." and ".."
// are never listed. Entries come in name order, the first into `found`;
// INVALID_HANDLE_VALUE when the folder is missing or no entry matches.
HANDLE FindFirstFileW(LPCWSTR path, WIN32_FIND_DATAW* found);
// The search's next entry into `found`; FALSE when there is none left.
BOOL FindNextFileW(HANDLE search, WIN32_FIND_DATAW* found);
BOOL FindClose(HANDLE search);
