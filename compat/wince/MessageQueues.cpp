/*
 * Keeps one deque of posted messages per thread id, in a map that is never destroyed, under the
 * device mutex. Posting fails unless CreateQueue made that thread's queue first. gQueued counts
 * the messages in all queues and changes at every push and removal, so TakeFromQueue can answer
 * false without locking when it is zero. Taking scans from the oldest message and returns the
 * first that passes the filter, removing it only when asked.
 */
#include "compat/wince/MessageQueues.h"

#include <atomic>
#include <deque>
#include <map>

#include "compat/wince/DeviceCore.h"

namespace device {

namespace {

std::map<DWORD, std::deque<MSG>>& Queues() {
  static auto& queues = *new std::map<DWORD, std::deque<MSG>>;
  return queues;
}

// Messages in all queues together: a poll of an empty device, a program's
// busy wait, takes no lock.
std::atomic<size_t> gQueued{0};

bool Matches(const MSG& m, HWND window, UINT first, UINT last) {
  if (window && m.hwnd != window && m.message != WM_QUIT) return false;
  // A range of 0 to 0 means any message; otherwise both ends are inclusive.
  return (first == 0 && last == 0) || (m.message >= first && m.message <= last);
}

}  // namespace

void CreateQueue(DWORD thread) {
  DeviceLock lock(DeviceMutex());
  // operator[] creates an empty queue, or leaves an existing one and its messages untouched.
  Queues()[thread];
}

bool PostToQueue(DWORD thread, const MSG& message) {
  DeviceLock lock(DeviceMutex());
  auto it = Queues().find(thread);
  if (it == Queues().end()) return false;
  it->second.push_back(message);
  ++gQueued;
  return true;
}

bool TakeFromQueue(DWORD thread, HWND window, UINT first, UINT last, bool remove, MSG* message) {
  // Read before the lock, so a message posted at that moment can be missed by this poll and found
  // by the next.
  if (gQueued == 0) return false;
  DeviceLock lock(DeviceMutex());
  auto it = Queues().find(thread);
  if (it == Queues().end()) return false;
  std::deque<MSG>& queue = it->second;
  for (auto m = queue.begin(); m != queue.end(); ++m) {
    if (!Matches(*m, window, first, last)) continue;
    *message = *m;
    if (remove) {
      queue.erase(m);
      --gQueued;
    }
    return true;
  }
  return false;
}

void DropWindowMessages(HWND window) {
  DeviceLock lock(DeviceMutex());
  for (auto& [thread, queue] : Queues())
    gQueued -= std::erase_if(queue, [window](const MSG& m) { return m.hwnd == window; });
}

void EmptyAllQueues() {
  DeviceLock lock(DeviceMutex());
  for (auto& [thread, queue] : Queues()) queue.clear();
  gQueued = 0;
}

}  // namespace device
