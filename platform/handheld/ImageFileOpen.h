// Opens the image files of the 2D renderer on the device by the runtime's
// path rules: relative names start from the program's directory.
#pragma once

#include "compat/wince/Windows.h"

// Shared reading of an existing file; INVALID_HANDLE_VALUE when it does not open.
HANDLE OpenImageForReading(const char* path);
// A new file replacing any of that name; INVALID_HANDLE_VALUE on failure.
HANDLE CreateImageFile(const char* path);
