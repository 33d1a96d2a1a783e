// Posted-message queues, one per device thread, created with the thread's id
// (before the thread runs), so messages can be posted to a suspended thread.
#pragma once

#include "compat/wince/WinMessages.h"

namespace device {

void CreateQueue(DWORD thread);
bool PostToQueue(DWORD thread, const MSG& message);
// Takes the oldest message for `window` (or any, when null) within the
// range. WM_QUIT carries no window and matches every filter.
bool TakeFromQueue(DWORD thread, HWND window, UINT first, UINT last, bool remove, MSG* message);
void DropWindowMessages(HWND window);
void EmptyAllQueues();

}  // namespace device
