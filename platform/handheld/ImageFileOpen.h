// Opens the image files the 2D renderer reads, on the device by the runtime's
// path rules: relative names start from the program's directory.
#pragma once

#include "compat/wince/Windows.h"

// Shared reading of an existing file; INVALID_HANDLE_VALUE when it does not open.
HANDLE OpenImageForReading(const char* path);
