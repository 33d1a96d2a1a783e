// The handheld's keys, read by polling. While the program runs, its window
// owns the device's hardware buttons as hot keys (taken from the shell), and
// the key array holds the state of each key by its PC keyboard scan code
// (extended keys + 128), the numbering the language's key commands use.
#pragma once

#include <cstdint>

#include "compat/wince/Windows.h"

struct KeyCapture {
  uint8_t keys[256] = {};
  HWND window = nullptr;

  // Binds coredll.dll's UnregisterFunc1.
  KeyCapture();
  // Releases the keys and frees coredll.dll.
  ~KeyCapture();
  KeyCapture(const KeyCapture&) = delete;
  KeyCapture& operator=(const KeyCapture&) = delete;

  // Forgets the keys, stores the window and captures every key.
  void Start(HWND window);
  void Stop();
  // Registers (1) or releases (0) every captured key and opens or closes
  // GAPI input.
  void CaptureAll(uint8_t registerKeys);
  void SetHotKey(int virtualKey, uint8_t registerKey);
  // Binds coredll.dll when it is not bound yet; frees it and forgets its
  // entry point.
  static void BindCoreLibrary();
  static void ReleaseCoreLibrary();
};

extern KeyCapture gKeyCapture;

// Rebuilds the key array from the keys held now; landscape turns the arrows
// with the screen.
void PollKeys(KeyCapture& capture);
// 1 when the key with scan code (code & 255) is down.
int IsKeyDown(const KeyCapture& capture, int32_t code);
