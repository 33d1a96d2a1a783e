// Waits for input. Each keeps the window responsive: a quit request ends the
// program while it waits.
#pragma once

// Returns after some input (a key, a change of the mouse, a joystick button,
// axis or hat) or after at most 8 passes of 30 ms.
void IdleUntilInput();
// Until a key types a character.
void WaitKey();
// Until every mouse button is up, then until one is pressed.
void WaitMouseButton();
