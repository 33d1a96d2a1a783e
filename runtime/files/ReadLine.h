// Reading one text line without its line end.
#pragma once

#include <cstdio>

// Reads at most size - 1 bytes of one line into buffer and removes its LF and
// a CR right before it. A longer line arrives in pieces over several calls.
// False for a null file, at end of file or on a read error.
bool ReadLine(FILE* file, char* buffer, int size);
