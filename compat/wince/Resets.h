// Each part of the device back to its state at start, for DeviceControl's Reset.
#pragma once

namespace device {

void ResetWindows();
void ResetKeys();
void ResetFrameMemory();
void ResetWaveDevice();
void ResetLibraries();
void ResetPalettes();
void ResetFiles();

}  // namespace device
