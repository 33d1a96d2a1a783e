// Opening and closing the mixer, and its mixing thread.
#include "platform/handheld/sound/WaveMixer.h"

#include <cstring>
#include <new>

#include "platform/handheld/sound/WaveMixerLock.h"

namespace {

constexpr DWORD kThreadWaitMs = 5;
constexpr DWORD kSettleMs = 100;
// Each first write is this short, so the device hands the buffers back at
// once and the refill cycle starts.
constexpr DWORD kFirstWriteBytes = 8;

// Samples per buffer at an output rate (5 buffers of about 27 ms); any other
// rate plays at 22050 Hz.
uint32_t SamplesPerBufferAt(uint32_t& rate) {
  if (rate == 11025) return 298;
  if (rate == 44100) return 1176;
  rate = 22050;
  return 588;
}

}  // namespace

WaveMixer::~WaveMixer() { Close(); }

int WaveMixer::Open(uint32_t rate, uint32_t stereo) {
  if (open_) return 0;
  samplesPerBuffer_ = SamplesPerBufferAt(rate);
  rate_ = rate;
  stereo_ = stereo ? 1 : 0;
  totalBytes_ = samplesPerBuffer_ * kBuffers << stereo_;
  master_ = 64;

  memory_ = new (std::nothrow) uint8_t[totalBytes_];
  if (!memory_) return 0;
  std::memset(memory_, 128, totalBytes_);
  InitializeCriticalSection(&lock_);
  // The events exist before the thread, so a thread that never gets a device
  // can still be told to end.
  stopEvent_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  doneEvent_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (stopEvent_ && doneEvent_)
    thread_ = CreateThread(nullptr, 0, ThreadMain, this, CREATE_SUSPENDED, &threadId_);
  if (!thread_ || !OpenDevice()) {
    ReleaseResources();
    return 0;
  }

  waveOutPause(device_);
  for (int i = 0; i < kBuffers; ++i) {
    WAVEHDR& header = headers_[i];
    header = WAVEHDR{};
    header.lpData = reinterpret_cast<char*>(memory_ + (i * samplesPerBuffer_ << stereo_));
    header.dwBufferLength = kFirstWriteBytes;
    waveOutPrepareHeader(device_, &header, sizeof header);
    waveOutWrite(device_, &header, sizeof header);
  }
  SetThreadPriority(thread_, THREAD_PRIORITY_HIGHEST);
  Sleep(kSettleMs);
  ResumeThread(thread_);
  waveOutRestart(device_);
  open_ = true;
  return 1;
}

bool WaveMixer::OpenDevice() {
  const WORD channels = static_cast<WORD>(1 << stereo_);
  format_ = WAVEFORMATEX{WAVE_FORMAT_PCM, channels, rate_, channels * rate_, channels, 8, 0};
  const UINT devices = waveOutGetNumDevs();
  for (UINT id = 0; id < devices; ++id)
    if (waveOutOpen(&device_, id, &format_, threadId_, reinterpret_cast<DWORD_PTR>(this), CALLBACK_THREAD) ==
        MMSYSERR_NOERROR)
      return true;
  return false;
}

// Ends the mixing thread: the stop event, then its done event.
void WaveMixer::StopThread() {
  if (devicePaused_) ResumeDevice();
  SetEvent(stopEvent_);
  WaitForSingleObject(doneEvent_, INFINITE);
}

// What a failed Open had made: a thread that never ran is resumed only to see
// the stop event and end.
void WaveMixer::ReleaseResources() {
  if (thread_) {
    SetEvent(stopEvent_);
    ResumeThread(thread_);
    WaitForSingleObject(doneEvent_, INFINITE);
    CloseHandle(thread_);
  }
  if (stopEvent_) CloseHandle(stopEvent_);
  if (doneEvent_) CloseHandle(doneEvent_);
  thread_ = stopEvent_ = doneEvent_ = nullptr;
  DeleteCriticalSection(&lock_);
  delete[] memory_;
  memory_ = nullptr;
}

int WaveMixer::Close() {
  if (!open_) return 1;
  StopThread();
  // The sounds may be freed once the mixer is closed; a later opening must
  // not play them.
  for (ModChannel& module : modules_) module.Stop();
  for (SFXChannel& effect : effects_) effect.Stop();
  Sleep(kSettleMs);
  CloseHandle(stopEvent_);
  CloseHandle(doneEvent_);
  CloseHandle(thread_);
  thread_ = stopEvent_ = doneEvent_ = nullptr;
  DeleteCriticalSection(&lock_);
  waveOutReset(device_);
  for (WAVEHDR& header : headers_) waveOutUnprepareHeader(device_, &header, sizeof header);
  waveOutClose(device_);
  device_ = nullptr;
  delete[] memory_;
  memory_ = nullptr;
  open_ = false;
  return 1;
}

DWORD WaveMixer::ThreadMain(LPVOID argument) {
  if (!argument) return static_cast<DWORD>(-1);
  WaveMixer& mixer = *static_cast<WaveMixer*>(argument);
  for (;;) {
    if (WaitForSingleObject(mixer.stopEvent_, kThreadWaitMs) == WAIT_OBJECT_0) {
      SetEvent(mixer.doneEvent_);
      return 0;
    }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message != MM_WOM_DONE) continue;
      WAVEHDR* header = reinterpret_cast<WAVEHDR*>(message.lParam);
      if (!header) break;
      mixer.Refill(header);
    }
  }
}

// Mixes the next block into a buffer the device has handed back and queues
// it again; only the mixing is done under the lock.
void WaveMixer::Refill(WAVEHDR* header) {
  uint8_t* buffer = reinterpret_cast<uint8_t*>(header->lpData);
  {
    Lock lock(*this);
    MixBlock(buffer);
  }
  waveOutUnprepareHeader(device_, header, sizeof *header);
  *header = WAVEHDR{};
  header->lpData = reinterpret_cast<char*>(buffer);
  header->dwBufferLength = samplesPerBuffer_ << stereo_;
  waveOutPrepareHeader(device_, header, sizeof *header);
  waveOutWrite(device_, header, sizeof *header);
}
