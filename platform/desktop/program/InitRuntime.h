// The desktop start-up: devices, network session, window, media lookup and
// fonts, in the order the rest of the runtime relies on.
#pragma once

// Returns 0. The caption becomes the window caption.
int InitRuntime(const char* caption);
