// The handheld's error log is a device file: "ErrorLog.txt" in the folder
// GetTempPathW names, reached through the device's file calls like every
// other file of the program. The start-up installs it before the first entry.
#pragma once

void UseDeviceErrorLog();
