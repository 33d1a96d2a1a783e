// Makes the object-file reader and writer use the device's files. The
// handheld start-up calls this before any object is loaded or saved.
#pragma once

void UseDeviceObjectFiles();
