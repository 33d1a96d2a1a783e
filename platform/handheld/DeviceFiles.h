// Makes the portable code's files the device's: opened through OpenFileWide,
// deleted with DeleteFileW, pack extracts written into the device's
// temporary folder. The handheld start-up calls this before any file is
// opened.
#pragma once

void UseDeviceFiles();
