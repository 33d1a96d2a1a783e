#include "platform/handheld/KeyCapture.h"

#include <cstring>

#include "platform/handheld/DeviceLibraries.h"
#include "platform/handheld/HandheldDisplay.h"

namespace {

HMODULE gCoreLibrary = nullptr;
UnregisterFunc1Proc gUnregisterFunc1 = nullptr;

// Back key override: mask SHMBOF_NODEFAULT | SHMBOF_NOTIFY in the low word,
// the value in the high word.
constexpr LPARAM kBackKeyTaken = 0x00010003;
constexpr LPARAM kBackKeyRestored = 0x00000003;

// The fifteen application buttons, then the other buttons the shell claims.
constexpr int kFirstAppButton = 0xC1;
constexpr int kLastAppButton = 0xCF;
constexpr int kShellKeys[] = {VK_F18, VK_F6, VK_F10, VK_F1, VK_LWIN, VK_ESCAPE, VK_F2,
                              0xB6,   0xB1,  0xB3,   0xB0,  VK_F3,   VK_F4};

// The scan codes a held virtual key sets; 0 is no code.
struct KeyScanCodes {
  int virtualKey;
  uint8_t codes[2];
};

// The arrows first, in the screen's orientation: in landscape the device's
// down key reads as left, up as right, left as up and right as down.
constexpr KeyScanCodes kPortraitArrows[] = {
    {VK_LEFT, {203}}, {VK_RIGHT, {205}}, {VK_UP, {200}}, {VK_DOWN, {208}}};
constexpr KeyScanCodes kLandscapeArrows[] = {
    {VK_DOWN, {203}}, {VK_UP, {205}}, {VK_LEFT, {200}}, {VK_RIGHT, {208}}};

// The digits also read as a numeric keypad laid out like a phone's.
constexpr KeyScanCodes kOtherKeys[] = {
    {VK_RETURN, {28}},
    {'1', {2, 71}}, {'2', {3, 72}}, {'3', {4, 73}}, {'4', {5, 75}}, {'5', {6, 76}},
    {'6', {7, 77}}, {'7', {8, 79}}, {'8', {9, 80}}, {'9', {10, 81}}, {'0', {11, 82}},
    {VK_F8, {43, 83}}, {VK_F9, {27, 55}}, {VK_F3, {211}}, {VK_F4, {207}}, {VK_LWIN, {199}},
    {VK_ESCAPE, {1, 14}}, {VK_F1, {59}}, {VK_F2, {60}},
    {0xB6, {67}}, {0xB1, {68}}, {0xB3, {87}}, {0xB0, {88}},
    {0xC1, {199}}, {0xC2, {207}}, {0xC3, {210}}, {0xC4, {211}}, {0xC5, {29, 157}},
};

bool Held(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

// Only sets: where two keys share a scan code, either one held reads as down.
template <size_t N>
void MarkHeld(uint8_t* keys, const KeyScanCodes (&table)[N]) {
  for (const KeyScanCodes& entry : table) {
    if (!Held(entry.virtualKey)) continue;
    for (uint8_t code : entry.codes)
      if (code != 0) keys[code] = 1;
  }
}

}  // namespace

KeyCapture gKeyCapture;

KeyCapture::KeyCapture() { BindCoreLibrary(); }

KeyCapture::~KeyCapture() {
  Stop();
  ReleaseCoreLibrary();
}

void KeyCapture::BindCoreLibrary() {
  if (gCoreLibrary != nullptr) return;
  gCoreLibrary = LoadLibraryW(u"coredll.dll");
  if (gCoreLibrary != nullptr)
    gUnregisterFunc1 = reinterpret_cast<UnregisterFunc1Proc>(GetProcAddressW(gCoreLibrary, u"UnregisterFunc1"));
}

void KeyCapture::ReleaseCoreLibrary() {
  if (gCoreLibrary != nullptr) FreeLibrary(gCoreLibrary);
  gCoreLibrary = nullptr;
  gUnregisterFunc1 = nullptr;
}

void KeyCapture::Start(HWND window_) {
  window = nullptr;
  memset(keys, 0, sizeof keys);
  window = window_;
  CaptureAll(1);
}

void KeyCapture::Stop() { CaptureAll(0); }

void KeyCapture::SetHotKey(int virtualKey, uint8_t registerKey) {
  if (gUnregisterFunc1 == nullptr) return;
  if (registerKey) {
    SendMessageW(window, SHCMBM_OVERRIDEKEY, VK_ESCAPE, kBackKeyTaken);
    gUnregisterFunc1(MOD_WIN, static_cast<UINT>(virtualKey));
    RegisterHotKey(window, virtualKey, MOD_WIN, static_cast<UINT>(virtualKey));
  } else {
    SendMessageW(window, SHCMBM_OVERRIDEKEY, VK_ESCAPE, kBackKeyRestored);
    UnregisterHotKey(window, virtualKey);
  }
}

void KeyCapture::CaptureAll(uint8_t registerKeys) {
  if (window == nullptr) return;
  for (int key = kFirstAppButton; key <= kLastAppButton; ++key) SetHotKey(key, registerKeys);
  if (registerKeys && gDeviceLibraries.openInput != nullptr) gDeviceLibraries.openInput();
  if (!registerKeys && gDeviceLibraries.closeInput != nullptr) gDeviceLibraries.closeInput();
  if (gUnregisterFunc1 == nullptr) return;
  for (int key : kShellKeys) SetHotKey(key, registerKeys);
}

void PollKeys(KeyCapture& capture) {
  memset(capture.keys, 0, sizeof capture.keys);
  if (gDisplay.landscape)
    MarkHeld(capture.keys, kLandscapeArrows);
  else
    MarkHeld(capture.keys, kPortraitArrows);
  MarkHeld(capture.keys, kOtherKeys);
}

int IsKeyDown(const KeyCapture& capture, int32_t code) { return capture.keys[code & 255] != 0 ? 1 : 0; }
