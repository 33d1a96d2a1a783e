/*
 * Emulates the hardware buttons with two parts: a 256-entry table of atomic down flags that
 * GetAsyncKeyState reads without a lock, and a map of hot keys by id guarded by the device mutex.
 * SetKeyState is how presses arrive. Each press posts WM_HOTKEY for every hot key registered on
 * that virtual key, while a release only clears the flag. Registering refuses an id already taken,
 * and unregistering needs both the id and the same window.
 */
#include <array>
#include <atomic>
#include <map>

#include "compat/wince/DeviceControl.h"
#include "compat/wince/DeviceCore.h"
#include "compat/wince/Journal.h"
#include "compat/wince/Keys.h"

namespace device {

namespace {

struct HotKey {
  HWND window;
  UINT modifiers;
  UINT virtualKey;
};

struct KeyTable {
  std::array<std::atomic<bool>, 256> down{};
  std::map<int, HotKey> hotKeys;  // by id
};

KeyTable& Table() {
  static KeyTable& table = *new KeyTable;
  return table;
}

}  // namespace

void SetKeyState(int virtualKey, bool down) {
  if (virtualKey < 0 || virtualKey > 255) return;
  Table().down[virtualKey] = down;
  if (!down) return;
  DeviceLock lock(DeviceMutex());
  for (const auto& [id, key] : Table().hotKeys)
    if (key.virtualKey == static_cast<UINT>(virtualKey))
      PostMessageW(key.window, WM_HOTKEY, static_cast<WPARAM>(id), MAKELONG(key.modifiers, key.virtualKey));
}

void ResetKeys() {
  DeviceLock lock(DeviceMutex());
  for (auto& key : Table().down) key = false;
  Table().hotKeys.clear();
}

void SetKey(int virtualKey, bool down) { SetKeyState(virtualKey, down); }

std::vector<int> RegisteredHotKeys() {
  DeviceLock lock(DeviceMutex());
  std::vector<int> ids;
  for (const auto& [id, key] : Table().hotKeys) ids.push_back(id);
  return ids;
}

}  // namespace device

using namespace device;

SHORT GetAsyncKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  // Only the high bit, meaning down now, is reported; a key out of the 0-255 range reads as up.
  return Table().down[virtualKey] ? static_cast<SHORT>(0x8000) : 0;
}

BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey) {
  DeviceLock lock(DeviceMutex());
  bool taken = Table().hotKeys.count(id) != 0;
  if (!taken) Table().hotKeys[id] = HotKey{window, modifiers, virtualKey};
  JournalCall("RegisterHotKey", HexPointer(window) + ", " + Hex(id) + ", " + Dec(modifiers) + ", " + Hex(virtualKey),
              taken ? "0" : "1");
  return !taken;
}

BOOL UnregisterHotKey(HWND window, int id) {
  DeviceLock lock(DeviceMutex());
  auto it = Table().hotKeys.find(id);
  // An id registered by a different window is left in place and reported as not found.
  bool found = it != Table().hotKeys.end() && it->second.window == window;
  if (found) Table().hotKeys.erase(it);
  JournalCall("UnregisterHotKey", HexPointer(window) + ", " + Hex(id), found ? "1" : "0");
  return found;
}
