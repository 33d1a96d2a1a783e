// Opening a file whose last path component may differ in letter case from
// the name on disk, so scripts written on case-blind systems keep working.
// Portable code reaches it through Files() (FileOperations.h), the host's
// set of file operations.
#pragma once

#include <cstdio>

// Opens path with fopen; when that fails, opens the first entry of the path's
// directory whose name equals the last component without regard to case.
// The directory part must match the disk exactly. The caller closes the file.
FILE* OpenFileNoCase(const char* path, const char* mode);
