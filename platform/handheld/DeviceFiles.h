// Makes the portable code's files the device's: opened through OpenFileWide,
// deleted with DeleteFileW, pack extracts written into the device's
// temporary folder. The handheld start-up calls this before any file is
// opened.
#pragma once

#include <string>

void UseDeviceFiles();

// Deletes the file at a runtime path; false when it could not.
bool DeleteDeviceFile(const char* path);
// The folder the device gives for temporary files, ending in its separator,
// narrowed by the low byte of each unit; false when it gives none.
bool DeviceTemporaryFolder(std::string& folder);
