// The device's one wave output: a FIFO of headers consumed either on request
// (tests) or by the host's audio output in real time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace device {

// Plays the oldest queued header whole; false when none is queued or the
// device is paused or closed.
bool CompleteOldestHeader();
// Fills `out` with the next bytes to play, completing headers as they run
// out; silence (128) where nothing is queued.
void PullWaveBytes(uint8_t* out, size_t count);
void ResetWaveDevice();
// Writes every byte played so far to a host file; false when it cannot.
bool DumpCapturedAudio(const std::string& path);
// Whether played bytes and header lengths are kept for the capture: yes for
// tests that drive the device in their own process; a program's run keeps
// them only when its profile dumps them.
void KeepPlayedSound(bool keep);

}  // namespace device
