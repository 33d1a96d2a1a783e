// Opening a file whose last path component may differ in letter case from
// the name on disk, so scripts written on case-blind systems keep working.
// Portable code reaches it through Files() (FileOperations.h), the host's
// set of file operations.
#pragma once

#include <cstdio>
#include <string>

// Opens path with an fopen mode when it is a plain file: a folder, a pipe
// or a device (also one a link leads to) is not opened, and a pipe without
// a writer does not hold the open up. A plain file opened "w" is emptied.
FILE* OpenRegularFile(const char* path, const char* mode);

// Opens path with OpenRegularFile; when nothing has that name, opens the
// first entry of the path's directory whose name equals the last component
// without regard to case. The directory part must match the disk exactly.
// The caller closes the file.
FILE* OpenFileNoCase(const char* path, const char* mode);

// The path of the first entry of path's directory whose name equals the
// last component without regard to case, or empty when there is none or
// the directory cannot be read (`report`: then said on standard output).
std::string EntryOfAnyCase(const std::string& path, bool report);
