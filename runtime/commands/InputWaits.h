// The waits for input: the same commands on every platform, each
// implemented by its platform's command layer.
#pragma once

// Returns after some input or after at most 8 passes of 30 ms.
void IdleUntilInput();
// Until a key is pressed.
void WaitKey();
// Until every button is up, then until one is pressed.
void WaitMouseButton();
