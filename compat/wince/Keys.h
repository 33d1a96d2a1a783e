// The hardware buttons: the state GetAsyncKeyState reads and the hot keys
// the program has registered.
#pragma once

namespace device {

// Sets a key down or up; pressing a registered hot key also posts WM_HOTKEY
// to the window that registered it.
void SetKeyState(int virtualKey, bool down);
void ResetKeys();

}  // namespace device
