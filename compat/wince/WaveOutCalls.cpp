/*
 * Implements the device's single wave output. Each waveOut call checks its arguments under the
 * device lock, queues prepared headers by pointer, and journals itself with its result. Queued
 * headers are consumed in one of two ways: whole, by CompleteOldestHeader, or byte by byte, by
 * PullWaveBytes, which the host audio output pulls from. Both capture what they play while keeping
 * is on. Finishing a header marks it done and posts MM_WOM_DONE to the callback thread.
 * waveOutOpen must come first, because every handle check needs the state open, and host output is
 * started and stopped only outside the lock.
 */
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <vector>

#include "compat/wince/AudioOutput.h"
#include "compat/wince/DeviceControl.h"
#include "compat/wince/DeviceCore.h"
#include "compat/wince/Journal.h"
#include "compat/wince/Profile.h"
#include "compat/wince/WaveDevice.h"

namespace device {

namespace {

// The one handle this device hands out. IsDevice accepts no other value, and it is the wParam of
// every notification posted.
const HWAVEOUT kDevice = reinterpret_cast<HWAVEOUT>(uintptr_t{0x30000});

// Replaced whole by a default WaveState on each open and on each ResetWaveDevice. The queue holds
// the caller's headers by pointer only; their memory stays the caller's.
struct WaveState {
  bool open = false;
  bool paused = false;
  bool playing = false;  // the host's audio output pulls from the queue
  DWORD callbackThread = 0;
  WAVEFORMATEX format{};
  std::deque<WAVEHDR*> queue;
  // For example, after 300 bytes of a 1000-byte header are pulled, this is 300, and the header
  // finishes when it reaches 1000.
  size_t headOffset = 0;  // bytes of the oldest header already played
  // Only played bytes are appended, in play order, and only while gKeepPlayed is set; headers that
  // waveOutReset returns add nothing.
  std::vector<uint8_t> captured;
  std::vector<uint32_t> headerLengths;
};

// Allocated on first use and never deleted, so it outlives static destruction.
WaveState& State() {
  static WaveState& state = *new WaveState;
  return state;
}

// Outside the wave state, which a reset replaces.
std::atomic<bool> gKeepPlayed{true};

// The caller holds the device lock. The range is copied out of the caller's header, so the header
// may be reused after it finishes.
void Capture(const uint8_t* from, const uint8_t* to) {
  if (gKeepPlayed) State().captured.insert(State().captured.end(), from, to);
}

void Notify(UINT message, WAVEHDR* header) {
  PostThreadMessageW(State().callbackThread, message, reinterpret_cast<WPARAM>(kDevice),
                     reinterpret_cast<LPARAM>(header));
}

// PREPARED is kept, so the program may write the header again or unprepare it once it sees
// WHDR_DONE.
void FinishHeader(WAVEHDR* header) {
  header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
  Notify(MM_WOM_DONE, header);
}

// Takes the oldest header off the queue as played: its bytes go to the capture.
void FinishOldest() {
  WaveState& state = State();
  WAVEHDR* header = state.queue.front();
  state.queue.pop_front();
  // Reset so that the next header in line plays from its first byte.
  state.headOffset = 0;
  if (gKeepPlayed) state.headerLengths.push_back(header->dwBufferLength);
  FinishHeader(header);
}

bool IsDevice(HWAVEOUT device) { return device == kDevice && State().open; }

// For example, 16-bit PCM at 22050 Hz, or any rate other than the three listed, is refused with
// WAVERR_BADFORMAT; a null format fails too.
bool FormatPlays(const WAVEFORMATEX* f) {
  return f && f->wFormatTag == WAVE_FORMAT_PCM && f->wBitsPerSample == 8 && (f->nChannels == 1 || f->nChannels == 2) &&
         (f->nSamplesPerSec == 11025 || f->nSamplesPerSec == 22050 || f->nSamplesPerSec == 44100);
}

// Logs the result in decimal and hands it back, so each early return is a single line.
MMRESULT Journalled(const char* call, const std::string& arguments, MMRESULT result) {
  JournalCall(call, arguments, Dec(result));
  return result;
}

}  // namespace

// Captures only what is left of the oldest header: if PullWaveBytes already took 300 of 1000
// bytes, bytes 300 to 999 are captured. While paused it returns false and leaves the queue alone.
bool CompleteOldestHeader() {
  DeviceLock lock(DeviceMutex());
  WaveState& state = State();
  if (!state.open || state.paused || state.queue.empty()) return false;
  const WAVEHDR* header = state.queue.front();
  Capture(reinterpret_cast<const uint8_t*>(header->lpData) + state.headOffset,
          reinterpret_cast<const uint8_t*>(header->lpData) + header->dwBufferLength);
  FinishOldest();
  return true;
}

// Copies across header boundaries. For example, with count 512 and queued headers of 300 and 400
// bytes, it takes all 300 of the first (which then finishes) and 212 of the second, leaving
// headOffset at 212.
void PullWaveBytes(uint8_t* out, size_t count) {
  DeviceLock lock(DeviceMutex());
  WaveState& state = State();
  size_t filled = 0;
  while (filled < count && state.open && !state.paused && !state.queue.empty()) {
    const WAVEHDR* header = state.queue.front();
    size_t take = std::min<size_t>(count - filled, header->dwBufferLength - state.headOffset);
    const uint8_t* from = reinterpret_cast<const uint8_t*>(header->lpData) + state.headOffset;
    std::copy_n(from, take, out + filled);
    Capture(from, from + take);
    filled += take;
    state.headOffset += take;
    if (state.headOffset == header->dwBufferLength) FinishOldest();
  }
  // 128 is the midpoint of unsigned 8-bit PCM, so the gap plays as silence; when the device is
  // closed or paused, the whole buffer gets it.
  std::fill(out + filled, out + count, uint8_t{128});
}

// Queued headers are dropped without WHDR_DONE or MM_WOM_DONE. gKeepPlayed lives outside the
// state, so it survives the reset.
void ResetWaveDevice() {
  bool playing;
  {
    DeviceLock lock(DeviceMutex());
    playing = State().playing;
    State() = WaveState{};
  }
  // Called after the lock is released, because the output's pulling thread takes the same lock.
  if (playing) StopAudioOutput();
}

bool CompleteNextWaveHeader() { return CompleteOldestHeader(); }

void KeepPlayedSound(bool keep) { gKeepPlayed = keep; }

// Returns a copy made under the lock, so callers can read it without holding the lock.
std::vector<uint8_t> CapturedAudio() {
  DeviceLock lock(DeviceMutex());
  return State().captured;
}

std::vector<uint32_t> CapturedHeaderLengths() {
  DeviceLock lock(DeviceMutex());
  return State().headerLengths;
}

// Writes the raw bytes with no file header; an empty capture gives an empty file. Fails if
// opening, writing or closing fails.
bool DumpCapturedAudio(const std::string& path) {
  const std::vector<uint8_t> bytes = CapturedAudio();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

// The format of the latest successful open; after a reset it is all zero fields.
WAVEFORMATEX OpenedWaveFormat() {
  DeviceLock lock(DeviceMutex());
  return State().format;
}

}  // namespace device

using namespace device;

UINT waveOutGetNumDevs() {
  UINT count = TheProfile().waveDevices;
  JournalCall("waveOutGetNumDevs", "", Dec(count));
  return count;
}

// The checks run in a fixed order, and the first one that fails decides the result. Only
// CALLBACK_THREAD is accepted as flags, and the instance argument is ignored.
MMRESULT waveOutOpen(HWAVEOUT* device, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR callback, DWORD_PTR,
                     DWORD flags) {
  std::string arguments = Dec(deviceId) + ", " +
                          (format ? Dec(format->nChannels) + "ch " + Dec(format->nSamplesPerSec) + "Hz " +
                                        Dec(format->wBitsPerSample) + "bit"
                                  : "NULL") +
                          ", " + Hex(callback) + ", " + Hex(flags);
  bool startOutput = false;
  {
    DeviceLock lock(DeviceMutex());
    WaveState& state = State();
    if (!device) return Journalled("waveOutOpen", arguments, MMSYSERR_INVALPARAM);
    if (deviceId >= TheProfile().waveDevices) return Journalled("waveOutOpen", arguments, MMSYSERR_BADDEVICEID);
    if (state.open || TheProfile().waveOpenFails) return Journalled("waveOutOpen", arguments, MMSYSERR_ERROR);
    if (!FormatPlays(format)) return Journalled("waveOutOpen", arguments, WAVERR_BADFORMAT);
    if (flags != CALLBACK_THREAD) return Journalled("waveOutOpen", arguments, MMSYSERR_INVALPARAM);
    // A new open also clears the bytes and header lengths captured during earlier opens.
    state = WaveState{};
    state.open = true;
    state.callbackThread = static_cast<DWORD>(callback);
    state.format = *format;
    state.playing = startOutput = TheProfile().audioPlays;
    *device = kDevice;
    // Posted while still under the lock, before the handle is returned to the caller, with no
    // header in lParam.
    Notify(MM_WOM_OPEN, nullptr);
  }
  // If the host output cannot start, the open still succeeds; headers then advance only through
  // CompleteOldestHeader.
  if (startOutput && !StartAudioOutput(*format)) JournalNote("host audio output unavailable; sound is silent");
  return Journalled("waveOutOpen", arguments, MMSYSERR_NOERROR);
}

MMRESULT waveOutClose(HWAVEOUT device) {
  bool stopOutput = false;
  MMRESULT result;
  {
    DeviceLock lock(DeviceMutex());
    WaveState& state = State();
    if (!IsDevice(device)) {
      result = MMSYSERR_INVALHANDLE;
    } else if (!state.queue.empty()) {
      result = WAVERR_STILLPLAYING;
    } else {
      state.open = false;
      stopOutput = state.playing;
      state.playing = false;
      Notify(MM_WOM_CLOSE, nullptr);
      result = MMSYSERR_NOERROR;
    }
  }
  // The output's pulling thread takes the device lock, so it stops outside it.
  if (stopOutput) StopAudioOutput();
  return Journalled("waveOutClose", HexPointer(device), result);
}

MMRESULT waveOutPrepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size) {
  DeviceLock lock(DeviceMutex());
  std::string arguments = HexPointer(header) + ", " + Dec(size);
  if (!IsDevice(device)) return Journalled("waveOutPrepareHeader", arguments, MMSYSERR_INVALHANDLE);
  // A header with no data and a zero length is accepted. Preparing a header twice only sets the
  // flag again.
  if (!header || size < sizeof(WAVEHDR) || (!header->lpData && header->dwBufferLength))
    return Journalled("waveOutPrepareHeader", arguments, MMSYSERR_INVALPARAM);
  header->dwFlags |= WHDR_PREPARED;
  return Journalled("waveOutPrepareHeader", arguments, MMSYSERR_NOERROR);
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size) {
  DeviceLock lock(DeviceMutex());
  std::string arguments = HexPointer(header) + ", " + Dec(size);
  if (!IsDevice(device)) return Journalled("waveOutUnprepareHeader", arguments, MMSYSERR_INVALHANDLE);
  if (!header || size < sizeof(WAVEHDR)) return Journalled("waveOutUnprepareHeader", arguments, MMSYSERR_INVALPARAM);
  // A queued header is still read by the consumers, so its flags stay until it comes back done.
  if (header->dwFlags & WHDR_INQUEUE) return Journalled("waveOutUnprepareHeader", arguments, WAVERR_STILLPLAYING);
  header->dwFlags &= ~WHDR_PREPARED;
  return Journalled("waveOutUnprepareHeader", arguments, MMSYSERR_NOERROR);
}

MMRESULT waveOutWrite(HWAVEOUT device, WAVEHDR* header, UINT size) {
  DeviceLock lock(DeviceMutex());
  std::string arguments =
      HexPointer(header) + ", " + (header ? Dec(header->dwBufferLength) + " bytes" : std::string("NULL"));
  if (!IsDevice(device)) return Journalled("waveOutWrite", arguments, MMSYSERR_INVALHANDLE);
  if (!header || size < sizeof(WAVEHDR)) return Journalled("waveOutWrite", arguments, MMSYSERR_INVALPARAM);
  // The order matters: an unprepared header is refused before the in-queue test, and one already
  // queued cannot be queued a second time.
  if (!(header->dwFlags & WHDR_PREPARED)) return Journalled("waveOutWrite", arguments, WAVERR_UNPREPARED);
  if (header->dwFlags & WHDR_INQUEUE) return Journalled("waveOutWrite", arguments, WAVERR_STILLPLAYING);
  // DONE is cleared so that the program can tell this pass from the header's previous completion.
  header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
  State().queue.push_back(header);
  return Journalled("waveOutWrite", arguments, MMSYSERR_NOERROR);
}

// Both consumers stop at the paused flag; the queue and headOffset are kept, so restarting resumes
// mid-header.
MMRESULT waveOutPause(HWAVEOUT device) {
  DeviceLock lock(DeviceMutex());
  if (IsDevice(device)) State().paused = true;
  return Journalled("waveOutPause", HexPointer(device), IsDevice(device) ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE);
}

MMRESULT waveOutRestart(HWAVEOUT device) {
  DeviceLock lock(DeviceMutex());
  if (IsDevice(device)) State().paused = false;
  return Journalled("waveOutRestart", HexPointer(device), IsDevice(device) ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE);
}

// Every queued header comes back done, unplayed, in queue order.
MMRESULT waveOutReset(HWAVEOUT device) {
  DeviceLock lock(DeviceMutex());
  if (!IsDevice(device)) return Journalled("waveOutReset", HexPointer(device), MMSYSERR_INVALHANDLE);
  WaveState& state = State();
  while (!state.queue.empty()) {
    FinishHeader(state.queue.front());
    state.queue.pop_front();
  }
  // Unlike FinishOldest, this neither captures nor records lengths, and the offset returns to 0 so
  // the next written header plays from its start.
  state.headOffset = 0;
  return Journalled("waveOutReset", HexPointer(device), MMSYSERR_NOERROR);
}
